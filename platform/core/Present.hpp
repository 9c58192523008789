#pragma once

#include <string_view>

namespace platform {

class Component;

/// True when `p` is set. Otherwise logs, once per message, that the scene lacks it, so that the calling step can
/// be skipped without crashing: "mainmenu:/Canvas/Garage/CarBuy: PlayButton is not set" (the owner's scene and
/// object path, then `what`). `what` names the field or the thing looked up; a leading "<owner's type>." or
/// "<owner's type>: " is dropped, since the message already points at the owner.
bool present(const Component& owner, const void* p, std::string_view what);
/// The same where no component asks: "<what> is not set".
bool present(const void* p, std::string_view what);

}  // namespace platform

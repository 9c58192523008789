#pragma once

namespace game {

/// True when `p` is set. Otherwise logs once per `what` ("Hack.AdminButton") that the scene lacks it, so that
/// the calling step can be skipped without crashing.
bool present(const void* p, const char* what);

}  // namespace game

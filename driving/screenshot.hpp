#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class RenderTexture;
}

namespace game {

/// Saves the main camera's view as kFileName in the current directory when the key S or F12 is pressed (and
/// from a button bound to `TakeScreenshot`), drawn into `renderTexture` at its size.
class screenshot final : public platform::Behaviour {
public:
    static constexpr const char* kFileName = "screenshot.png";

    platform::RenderTexture* renderTexture = nullptr;  ///< The off-screen target of the picture.

    void onFrame() override;
    /// Button-bindable. Replaces any file of that name; logs "Screenshot saved." once it is written. When it
    /// cannot be, the reason is logged instead and the camera's target and the active texture are restored.
    void TakeScreenshot();
    static void describe(platform::Describer<screenshot>& d);
};

}  // namespace game

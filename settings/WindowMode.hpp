#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Label;
}

namespace game {

/// The window or full-screen setting, kept in the store under "Fullscreen" (1 full screen, 0 a window). Sits on
/// an object that is always active in each scene: the first scene of a run applies the stored mode, and every
/// change from then on (the settings' toggle, or F11 and Alt+Enter, which the window handles) is stored. The
/// command line's full screen is not a change and is not stored.
class WindowMode final : public platform::Behaviour {
public:
    static constexpr const char* kKey = "Fullscreen";
    /// Mirror of the stored mode.
    static inline int fullscreen = 0;
    /// Run state: the stored mode was applied in this run.
    static inline bool applied = false;

    platform::Label* label = nullptr;  ///< Shows the mode in force (optional).

    void onCreate() override;
    void onFrame() override;
    bool runsWhilePaused() const override { return true; }
    /// Button-bindable: switches between the window and full screen, and stores the choice.
    void ToggleFullscreen();
    static void describe(platform::Describer<WindowMode>& d);

private:
    void showMode();
    bool m_seen = false;  ///< The mode in force at the last look.
};

}  // namespace game

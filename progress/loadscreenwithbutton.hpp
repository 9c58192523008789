#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The controls panel's arrow-buttons button: chooses the on-screen arrows for the drives of this run.
class loadscreenwithbutton final : public platform::Behaviour {
public:
    /// 2 = the on-screen arrow buttons were chosen; 0 after quitting a drive.
    static inline float control2 = 0.0f;

    platform::Object* PanelControls = nullptr;  ///< The controls panel, closed by the choice.
    platform::Object* Exit = nullptr;           ///< The settings panel's exit button, shown by the choice.

    void loadScene2();
    static void describe(platform::Describer<loadscreenwithbutton>& d);
};

}  // namespace game

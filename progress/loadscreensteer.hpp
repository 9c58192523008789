#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The controls panel's steering-wheel button: chooses the on-screen wheel for the drives of this run.
class loadscreensteer final : public platform::Behaviour {
public:
    /// 1 = the on-screen steering wheel was chosen; 0 after quitting a drive.
    static inline float control = 0.0f;

    platform::Object* PanelControls = nullptr;  ///< The controls panel, closed by the choice.
    platform::Object* Exit = nullptr;           ///< The settings panel's exit button, shown by the choice.

    void loadScene();
    static void describe(platform::Describer<loadscreensteer>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// On the controls panel: marks the control scheme the next drive will show. The arrow buttons are the driving
/// scene's own choice, so they are marked until the steering wheel is chosen (and again when the arrows are).
class ControlsChosen final : public platform::Behaviour {
public:
    platform::Object* wheelMark = nullptr;   ///< Shown while the on-screen steering wheel is chosen.
    platform::Object* arrowsMark = nullptr;  ///< Shown while the arrow buttons are chosen.

    void onFrame() override;
    static void describe(platform::Describer<ControlsChosen>& d);
};

}  // namespace game

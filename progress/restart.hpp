#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The driving scene's restart button: reloads the driving scene with the same car, mode and controls.
class restart final : public platform::Behaviour {
public:
    platform::Object* SteeringWheel = nullptr;     ///< The on-screen steering wheel.
    platform::Object* ArrowsHorizontal = nullptr;  ///< The on-screen arrow buttons.

    void res();
    static void describe(platform::Describer<restart>& d);
};

}  // namespace game

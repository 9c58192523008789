#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The on-screen brake button's state, on the object named "brake": its press and release are bound to
/// `brake` and `stopbrake`; the vehicle controller reads `brakeTorque` every physics step.
class drift final : public platform::Behaviour {
public:
    float brakeTorque = 0.0f;       ///< Brake torque requested now, N·m; 0 while the button is up.
    float highBrakePower = 350.0f;  ///< Torque requested while the button is held, N·m.

    /// The button went down.
    void brake();
    /// The button came up.
    void stopbrake();

    static void describe(platform::Describer<drift>& d);
};

}  // namespace game

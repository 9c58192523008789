#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

/// Turns the car (the object tagged "Player" when this first runs) back towards the rotation it had then.
/// Bind a button to `Reset`; the position is left as it is.
class CarReset final : public platform::Behaviour {
public:
    /// Fraction of the way back per second of frame time (a press at 1/100 s frames or longer restores fully).
    static constexpr float kTurnBackPerSecond = 100.0f;

    platform::Object* Car = nullptr;  ///< The car, found by the tag "Player" at the first run.
    platform::Quat orgRot;            ///< The car's world rotation at the first run.

    void onStart() override;
    /// Button-bindable: one step of the turn back, by frame time × kTurnBackPerSecond, at most all the way.
    void Reset();
    static void describe(platform::Describer<CarReset>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class RigidBody;
class WheelCollider;
}  // namespace platform

namespace game {

/// Scene glue of the cars: an assist that lets a car ride on two wheels without rolling over, in the Two-wheel
/// drive mode only. While a wheel is still on the ground and the body rolls beyond `startDegrees`, a torque about
/// the body's forward axis pulls it back, as a driver's counter-steer would; below that angle, in the air, lying
/// on its side or roof, or in any other drive mode it does nothing. The Two-wheel mode's raised centre of mass
/// otherwise tips the car over in any sustained turn.
class RollAssist final : public platform::Behaviour {
public:
    platform::WheelCollider* FL = nullptr;
    platform::WheelCollider* FR = nullptr;
    platform::WheelCollider* RL = nullptr;
    platform::WheelCollider* RR = nullptr;
    float startDegrees = 35.0f;  ///< Roll left free, degrees.
    float stiffness = 120.0f;    ///< Angular acceleration per radian beyond the start, 1/s².
    float damping = 6.0f;        ///< Against rolling further out, 1/s.

    void onStart() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<RollAssist>& d);

private:
    platform::RigidBody* m_body = nullptr;
};

}  // namespace game

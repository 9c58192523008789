#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {
class WheelCollider;
}

namespace game {

/// Tunes every wheel of the car every frame from its sprung mass: spring k = m·f², damper c = 2ζ·√(k·m) (f used
/// without 2π), the force application point just below the centre of mass, and the suspension distance that puts
/// the rest point at the spring's target position. Shows the figures of each wheel on every GUI pass.
/// Needs: a RigidBody on its object, WheelColliders on the object or its descendants.
class EasySuspension final : public platform::Behaviour {
public:
    float naturalFrequency = 10.0f;     ///< Of each wheel's spring, rad/s-like (squared as is, no 2π), > 0.
    float dampingRatio = 0.8f;          ///< Of each wheel, 0 (none) .. 1 (critical) and above.
    float forceShift = 0.03f;           ///< Taken off the computed force application distance, m.
    bool setSuspensionDistance = true;  ///< Recompute each wheel's suspension distance.

    void onFrame() override;
    void onGui() override;

    static void describe(platform::Describer<EasySuspension>& d);

private:
    const std::vector<platform::WheelCollider*>& wheels();
    std::vector<platform::WheelCollider*> m_wheels;
    std::uint64_t m_wheelsRevision = ~std::uint64_t{0};
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// On a ramp's trigger zone (a trigger collider on the same object): every collider that leaves the zone pays
/// kRewardCoins, stored at once. Nothing checks what left or how often, so a car with two colliders earns twice.
class RampFlyCoin final : public platform::Behaviour {
public:
    static constexpr int kRewardCoins = 25;  ///< Coins per collider leaving the zone.

    void onTriggerLeave(platform::Component& otherCollider) override;
    static void describe(platform::Describer<RampFlyCoin>&) {}
};

}  // namespace game

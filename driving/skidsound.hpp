#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// On a wheel: plays the skid sound when the wheel slides sideways and pays coins for it, at most once per
/// 1 / soundEmition s (1/8 s, rounded up to whole physics steps); every wheel that carries one pays on its own.
/// Needs: a WheelCollider and an AudioSource (the skid clip) on its own object.
class skidsound final : public platform::Behaviour {
public:
    static constexpr int kDriftReward = 10;   ///< Coins a skid pays in Drift mode.
    static constexpr int kNormalReward = 30;  ///< Coins a skid pays in Normal and Two-wheel mode.

    float skidAt = 0.6f;           ///< |Sideways slip| (slip angle, rad) from which the wheel counts as skidding.
    float soundEmition = 8.0f;     ///< Rate at which the wait falls, 1/s.
    float soundWait = 0.6f;        ///< Wait before the next skid may sound and pay; may become negative.
    float currentFriction = 0.0f;  ///< |Sideways slip| read this step, rad; 0 off the ground.
    platform::AudioSource* skiddata = nullptr;  ///< Its own audio source, taken when it first runs.

    void onStart() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<skidsound>& d);
};

}  // namespace game

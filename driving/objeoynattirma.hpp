#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

/// On a trigger zone: a collider entering puts the block at kIn; one leaving puts it at kOut, but only while
/// the block still stands at kIn (a block moved away by something else stays where it is).
class objeoynattirma final : public platform::Behaviour {
public:
    static constexpr platform::Vec3 kIn{562.0f, 524.0f, 566.63f};  ///< World, m.
    static constexpr platform::Vec3 kOut{562.0f, 524.0f, 570.0f};  ///< World, m.
    static constexpr float kAtInSquared = 1e-10f;  ///< Squared distance below which the block counts as at kIn, m².

    platform::Object* kup = nullptr;  ///< The block that is moved.

    void onTriggerEnter(platform::Component& otherCollider) override;
    void onTriggerLeave(platform::Component& otherCollider) override;
    static void describe(platform::Describer<objeoynattirma>& d);
};

}  // namespace game

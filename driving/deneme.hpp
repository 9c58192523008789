#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

/// Moves its own object 4 s after a contact begins (to kBegin) and 4 s after one ends (to kEnd). Each contact
/// starts its own wait; waits already running are not cancelled by later contacts.
class deneme final : public platform::Behaviour {
public:
    static constexpr double kWaitSeconds = 4.0;                       ///< Delay of each move, s.
    static constexpr platform::Vec3 kBegin{562.0f, 524.0f, 566.63f};  ///< World, m.
    static constexpr platform::Vec3 kEnd{562.0f, 524.0f, 570.0f};     ///< World, m.

    void onCollisionBegin(const platform::Collision& c) override;
    void onCollisionEnd(const platform::Collision& c) override;
    static void describe(platform::Describer<deneme>&) {}

private:
    platform::Routine moveAfterWait(platform::Vec3 to);
};

}  // namespace game

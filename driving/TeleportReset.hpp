#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Text3D;
}

namespace game {

/// Writes the stored plate on the driving scene's four plate texts, and reloads the scene when the car body
/// ("Araba", found when created) falls below the world's floor.
class TeleportReset final : public platform::Behaviour {
public:
    static constexpr float kFallHeight = -5.0f;  ///< World height below which the car is put back, m.

    platform::Object* Player = nullptr;            ///< The car body, found by the name "Araba" when created.
    platform::Object* SteeringWheel = nullptr;     ///< The on-screen steering wheel.
    platform::Object* ArrowsHorizontal = nullptr;  ///< The on-screen arrow buttons.
    platform::Text3D* textFront = nullptr;
    platform::Text3D* textBack = nullptr;
    platform::Text3D* textFront2 = nullptr;
    platform::Text3D* textBack2 = nullptr;

    void onCreate() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<TeleportReset>& d);
};

}  // namespace game

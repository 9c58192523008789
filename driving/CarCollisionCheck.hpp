#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// On the car body: a contact with a collider tagged "Walls" cracks that wall (30 km/h up to 50) or breaks it
/// (50 km/h and more), by the speed of the car body named "Araba" when the contact begins. The wall's look is
/// the renderer on the collider's own object.
class CarCollisionCheck final : public platform::Behaviour {
public:
    static constexpr float kCrackKmh = 30.0f;  ///< Lowest impact speed that cracks a wall, km/h.
    static constexpr float kBreakKmh = 50.0f;  ///< Lowest impact speed that breaks a wall, km/h.
    /// A wall already showing the material of this name is not cracked again (a broken one is).
    static constexpr const char* kCrackedName = "catlakduvar";

    platform::Material* lowBroke = nullptr;   ///< Look of a cracked wall.
    platform::Material* HardBroke = nullptr;  ///< Look of a broken wall.
    float speed = 0.0f;                       ///< Speed of "Araba" at the last contact that began, km/h.

    void onCollisionBegin(const platform::Collision& c) override;
    static void describe(platform::Describer<CarCollisionCheck>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

/// The scene's light and air: a directional sun, hemispheric ambient light, a sky gradient and distance fog.
/// The first one on an active object is used; a scene without one gets these defaults (a clear afternoon).
class Environment final : public Component {
public:
    Vec3 sunEuler = {50.0f, -35.0f, 0.0f};  ///< Rotation of the sun, degrees: its light travels along local +z.
    Color sunColor = {1.0f, 0.95f, 0.86f, 1.0f};
    float sunIntensity = 1.05f;                         ///< Multiplier of sunColor, 0..4.
    Color ambientSky = {0.46f, 0.54f, 0.66f, 1.0f};     ///< Ambient light from above (surfaces facing up).
    Color ambientGround = {0.26f, 0.24f, 0.22f, 1.0f};  ///< Ambient light from below (surfaces facing down).
    Color skyTop = {0.24f, 0.47f, 0.82f, 1.0f};         ///< Sky straight up.
    Color skyHorizon = {0.74f, 0.83f, 0.92f, 1.0f};     ///< Sky at the horizon (also the default fog colour).
    Color skyGround = {0.36f, 0.37f, 0.38f, 1.0f};      ///< Below the horizon.
    bool fog = true;
    Color fogColor = {0.74f, 0.83f, 0.92f, 1.0f};
    float fogStart = 60.0f;        ///< Distance from the camera where fog begins, m, ≥ 0.
    float fogEnd = 450.0f;         ///< Distance where fog hides everything, m, > fogStart.
    float shadowDistance = 45.0f;  ///< Shadows are drawn up to this far from the camera, m (medium quality).

    /// The sun's light direction (unit, pointing from the sun into the scene).
    Vec3 sunDirection() const { return Quat::euler(sunEuler) * Vec3::forward(); }

    static void describe(Describer<Environment>& d);
};

}  // namespace platform

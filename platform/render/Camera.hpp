#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class RenderTexture;

/// A camera: draws the scene from its object's transform, looking along local +z. Every enabled camera on an
/// active object draws each frame, in increasing depth; later ones draw over earlier ones.
class Camera final : public Component {
public:
    bool enabled = true;
    float depth = 0.0f;              ///< Drawing order: lower first.
    float fieldOfView = 60.0f;       ///< Vertical, degrees.
    float nearClip = 0.1f;           ///< m.
    float farClip = 1000.0f;         ///< m.
    std::string clearFlags = "sky";  ///< sky (gradient), color, depth (keep colour, clear depth), nothing.
    Color backgroundColor = {0.2f, 0.25f, 0.3f, 1.0f};
    /// Viewport in normalised screen coordinates (0..1, y up): x, y, width, height.
    float viewportX = 0.0f, viewportY = 0.0f, viewportWidth = 1.0f, viewportHeight = 1.0f;
    RenderTexture* targetTexture = nullptr;  ///< Draw into this texture instead of the screen (not owned).

    /// The first enabled camera tagged "MainCamera" on an active object of the active scene, or null.
    static Camera* main();

    /// Draws this camera once, now, into its target texture (or the screen): the "render once" of a
    /// screenshot. Works in headless runs through an off-screen GL context; false (logged) without GL.
    bool render();

    static void describe(Describer<Camera>& d);
};

}  // namespace platform

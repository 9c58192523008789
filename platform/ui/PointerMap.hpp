#pragma once

#include <SDL.h>

#include <algorithm>

namespace platform {

/// Where pointer positions land in the drawn frame and in the widgets' reference frame. A window reports the
/// mouse in window units and fingers as shares of the window, while the widgets and the on-screen controls are
/// laid out in drawable pixels: on a high-DPI screen (or a browser page with a device pixel ratio) the drawable
/// has `ratio` times as many pixels as the window has units, so a position in units must be scaled up first.
struct PointerMap {
    int windowWidth = 1, windowHeight = 1;      ///< Window units.
    int drawableWidth = 1, drawableHeight = 1;  ///< Pixels of the drawn frame.

    /// Drawable px per window unit (1 on an ordinary screen, 2 or 3 on high-DPI ones), per axis.
    float ratioX() const { return static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth)); }
    float ratioY() const { return static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, windowHeight)); }

    /// A mouse position in window units, as drawable px.
    void mouseToDrawable(float x, float y, float& outX, float& outY) const {
        outX = x * ratioX();
        outY = y * ratioY();
    }
    /// A finger position as shares of the window (0..1), as drawable px.
    void fingerToDrawable(float nx, float ny, float& outX, float& outY) const {
        outX = nx * static_cast<float>(drawableWidth);
        outY = ny * static_cast<float>(drawableHeight);
    }
    /// The position a mouse (motion or button) or finger event carries, as drawable px; false for other events.
    bool eventToDrawable(const SDL_Event& e, float& outX, float& outY) const {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                mouseToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), outX, outY);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                mouseToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y), outX, outY);
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: fingerToDrawable(e.tfinger.x, e.tfinger.y, outX, outY); return true;
            default: return false;
        }
    }
    /// Drawable px as reference px: the 1920 × 1080 frame scaled to fit the drawable's shorter side.
    void drawableToReference(float x, float y, float& outX, float& outY) const {
        const float s =
            std::min(static_cast<float>(drawableWidth) / 1920.0f, static_cast<float>(drawableHeight) / 1080.0f);
        outX = x / s;
        outY = y / s;
    }
};

}  // namespace platform

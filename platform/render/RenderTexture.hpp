#pragma once

#include "platform/core/Component.hpp"

namespace platform {

/// An off-screen picture a camera can draw into (Camera::targetTexture), then read back (screenshots,
/// mirrors). Lives on a scene object; its GPU storage is made at the first draw and follows width and height.
class RenderTexture final : public Component {
public:
    int width = 1280;  ///< px, 1..8192.
    int height = 720;  ///< px, 1..8192.

    ~RenderTexture() override;

    /// The render texture that pixel reads come from; null is the screen.
    static RenderTexture* active();
    static void setActive(RenderTexture* texture);

    static void describe(Describer<RenderTexture>& d);
};

}  // namespace platform

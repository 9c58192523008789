#pragma once

namespace platform {

/// Registers the drawing components (Camera, Renderer, meshes).
void registerRender();

}  // namespace platform

#pragma once

#include <string>

#include "platform/render/Render.hpp"

namespace platform {

/// Textures made by the game itself, by name: "checker", "asphalt", "grass", "concrete", "bricks", "dirt",
/// "stripes" (a road's centre line), "noise", "tread" (tyre). 256 × 256, tiling. False for another name.
bool generateTexture(const std::string& name, Image& out);

}  // namespace platform

#pragma once

#include <string>

#include "platform/render/Render.hpp"

namespace platform {

/// Textures made by the game itself, by name: "checker", "asphalt", "grass", "concrete", "bricks", "dirt",
/// "stripes" (a road's centre line), "noise", "tread" (tyre). 256 × 256, tiling. False for another name.
bool generateTexture(const std::string& name, Image& out);

/// The picture a material or panel names: a generated texture of that name, else the image file `name` under
/// `assetsDir` (PNG, JPEG...). False when neither exists; `tried` then names the file looked for.
bool loadNamedImage(const std::string& name, const std::string& assetsDir, Image& out, std::string& tried);

}  // namespace platform

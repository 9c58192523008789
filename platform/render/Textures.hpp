#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Render.hpp"

namespace platform {

/// Textures made by the game itself, by name: "checker", "asphalt", "grass", "concrete", "bricks", "dirt",
/// "stripes" (a road's centre line), "noise", "tread" (tyre). 256 × 256, tiling. False for another name.
bool generateTexture(const std::string& name, Image& out);

/// Starts making every generated texture on worker threads, once per process (later calls do nothing): they
/// depend on their name only, so a process makes each once however many renderers it opens. The renderer
/// calls this as it starts, so that the textures are made while its shaders compile.
void prefetchGeneratedTextures();

/// The picture a material or panel names: a generated texture of that name, else the image file `name` under
/// `assetsDir` (PNG, JPEG...). False when neither exists; `tried` then names the file looked for. Generated
/// textures come from the process's copies (made at the first call if prefetchGeneratedTextures was not).
bool loadNamedImage(const std::string& name, const std::string& assetsDir, Image& out, std::string& tried);

/// The next mip level of `width` × `height` pixels of `channels` bytes: half each side (at least 1), each
/// pixel the rounded mean of the 2 × 2 it covers (a side of 1 pixel is used twice; an odd side's last row or
/// column is left out, as the level is half the side rounded down). The renderer
/// uploads these levels itself: a software driver's glGenerateMipmap costs about 100 ms at its first call.
std::vector<std::uint8_t> halfSizeLevel(const std::uint8_t* pixels, int width, int height, int channels);

}  // namespace platform

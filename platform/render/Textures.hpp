#pragma once

#include <string>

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

}  // namespace platform

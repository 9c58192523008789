#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct ImFontAtlas;

namespace platform {

// The widget font's atlas (glyph pixels and tables) kept in a cache file, so that a start after the first
// loads it instead of rasterising a thousand glyphs at two sizes. The atlas is restored only from a file made
// from the same inputs; any other file is made again, never trusted.

/// A key of everything the atlas is made from: each font's bytes, size, oversampling, glyph ranges and the
/// other settings of its configuration, the atlas's own settings and the widget library's version. Call it
/// after the fonts are added, before the atlas is built.
std::uint64_t fontAtlasKey(const ImFontAtlas& atlas);

/// Fills `atlas` (fonts added, not built) from the cache file at `path` made with `key`. False, with `why`
/// set, when the file is missing, from other inputs, or damaged; the atlas is untouched then, ready to be
/// built as usual.
bool loadFontAtlas(ImFontAtlas& atlas, const std::filesystem::path& path, std::uint64_t key, std::string& why);

/// Writes a built `atlas` to `path` under `key`. An empty string when written, else what failed.
std::string saveFontAtlas(const ImFontAtlas& atlas, const std::filesystem::path& path, std::uint64_t key);

/// The atlas's cache file in cacheFolder() for raster scale `scale`; empty when there is no cache folder.
std::filesystem::path fontAtlasCachePath(float scale);

/// What the GUI renderer calls in place of `atlas.Build()`: the cached atlas when its file fits, else a build,
/// then written to the cache (failures of the cache are logged once under "ui"; the atlas is built regardless).
void buildFontAtlasCached(ImFontAtlas& atlas, float scale);

}  // namespace platform

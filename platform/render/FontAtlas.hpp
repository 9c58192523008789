#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FontFile.hpp"

namespace platform {

/// A glyph atlas baked from one TrueType file with stb_truetype, covering Latin, Latin Extended (ə İ ı ş ğ)
/// and Cyrillic, and the layout of UTF-8 texts into textured quads. CPU only (the GL side uploads `pixels`).
class FontAtlas {
public:
    /// One glyph quad: corners in text units (1 = the height of a capital letter, x to the right, y up,
    /// origin on the baseline at the start of the line) and their atlas coordinates (0..1).
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    /// Bakes the atlas from `fontFile`, checked first (`checkFont`). Error message or empty.
    std::string load(const std::string& fontFile);
    /// Bakes the atlas from bytes already read (checked again: cheap beside the baking). Error message or empty.
    /// A start after the first restores it from the cache folder (`cacheFolder()`, "world-text.atlas") when
    /// that file was made from the same font bytes; a file made otherwise, or damaged, is logged and made again.
    std::string load(const FontFace& face);
    bool loaded() const { return !m_pixels.empty(); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }  ///< One coverage byte a texel.

    /// True when the atlas holds a glyph for this code point.
    bool has(char32_t codePoint) const;
    /// Lays out `text` (UTF-8, '\n' breaks lines) aligned "left", "center" or "right" about x = 0, the
    /// middle of the first line's capitals at y = 0. Missing glyphs show as '?'. Returns the quads.
    std::vector<Quad> layout(const std::string& text, const std::string& align) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;  ///< Offsets from the pen, px, y down.
        float u0, v0, u1, v1;
        float advance;  ///< px
    };
    const Glyph* glyph(char32_t c) const;
    /// The atlas as a cache file's payload, and back (false, the atlas unchanged, when it does not fit).
    std::vector<unsigned char> serialize() const;
    bool restore(const std::vector<unsigned char>& payload);

    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<std::pair<char32_t, Glyph>> m_glyphs;  ///< Sorted by code point.
    float m_capHeightPx = 1.0f;
    float m_lineHeightPx = 1.0f;
};

/// True when the 3D texts (plates, signs) can draw `c`: it is in the atlas's ranges and the font has a glyph.
bool worldTextCovers(char32_t c);

/// Decodes UTF-8; invalid bytes decode as U+FFFD, one each.
std::vector<char32_t> decodeUtf8(const std::string& s);

}  // namespace platform

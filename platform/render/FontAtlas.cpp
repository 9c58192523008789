/*
 * Bakes a font into a one-byte-per-texel atlas and lays text out as quads that index it. Loading
 * checks the font, then tries a cache file whose key covers the font bytes and bake settings; on a
 * miss it rasterises the glyphs, fills the tables and writes the cache. Layout decodes UTF-8,
 * looks each code point up by binary search in the sorted glyph table and scales pixels by the
 * capital height, so an atlas must be loaded first. A separate query answers which characters can
 * be drawn without needing an atlas, using the same code point ranges.
 */
#include "platform/render/FontAtlas.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "platform/core/Log.hpp"
#include "platform/render/CacheFile.hpp"
#include "platform/render/FontFile.hpp"

namespace platform {

namespace {

constexpr float kBakePx = 48.0f;  ///< Pixel height the glyphs are rasterised at; 3D texts scale from it.

/// Code point ranges of the game's languages: Latin-1, Latin Extended A/B, IPA (ə), Cyrillic, punctuation;
/// and the arrows (← → ↑ ↓) that signs use.
constexpr char32_t kRanges[][2] = {{0x20, 0x7E},   {0xA0, 0x24F},    {0x250, 0x2AF},
                                   {0x400, 0x52F}, {0x2010, 0x205E}, {0x2190, 0x21FF}};

constexpr int kPadding = 2;                ///< Texels between glyphs.
constexpr std::uint32_t kCacheFormat = 1;  ///< Of FontAtlas::serialize; a change makes old cache files miss.

/// Everything the baked atlas depends on besides the rasteriser: the font's bytes, size, ranges, padding.
std::uint64_t cacheKey(const std::vector<unsigned char>& ttf) {
    // Each hash call takes the previous result as its seed, so the order of these steps is part of
    // the key. 16 is the length of the label without its terminating zero.
    std::uint64_t h = hashBytes("world text atlas", 16);
    h = hashBytes(ttf.data(), ttf.size(), h);
    const float px = kBakePx;
    // Hashed as raw bytes, this number differs between byte orders, so a file written on a machine
    // of the other order misses.
    const std::uint32_t order = 0x01020304;
    h = hashBytes(&px, sizeof px, h);
    h = hashBytes(kRanges, sizeof kRanges, h);
    h = hashBytes(&kPadding, sizeof kPadding, h);
    h = hashBytes(&kCacheFormat, sizeof kCacheFormat, h);
    return hashBytes(&order, sizeof order, h);
}

}  // namespace

// Decodes one sequence a turn. For the bytes C9 99, the lead gives length 2 and payload 9, the
// second byte gives 0x19, and (9 << 6) | 0x19 is 0x259, the letter ə.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length; 0 marks a byte that cannot start a sequence, such as a
        // stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is tested against the end of the string before the following bytes are read,
        // so a sequence cut short is not read past the end.
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte alone, so valid characters after it survive: E2 41 42 gives
            // U+FFFD, then A and B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string FontAtlas::load(const std::string& fontFile) {
    FontFace face = chooseFont({fontFile}, {});
    if (face.empty()) return "the font file " + fontFile + " cannot be used (the log says why)";
    return load(face);
}

std::string FontAtlas::load(const FontFace& face) {
    if (face.empty()) return "no font";
    const std::string& fontFile = face.path;
    if (std::string err = checkFont(*face.data, {}); !err.empty()) return fontFile + ": " + err;
    const std::vector<unsigned char>& ttf = *face.data;
    const std::filesystem::path folder = cacheFolder();
    // Without a cache folder the path stays empty, which turns off both the reading and the
    // writing below.
    const std::filesystem::path cached = folder.empty() ? folder : folder / "world-text.atlas";
    const std::uint64_t key = cached.empty() ? 0 : cacheKey(ttf);
    if (!cached.empty()) {
        std::vector<unsigned char> payload;
        std::string why;
        if (readCacheFile(cached, key, payload, why)) {
            // A payload that fits replaces the whole baking step. One that does not leaves the
            // members as they were, and the code goes on to bake.
            if (restore(payload)) return {};
            why = "its tables do not fit";
        }
        if (why != "no cache file")
            logLine("render", "3D text atlas cache " + cached.string() + ": " + why + "; made again");
    }
    // info is used for glyph lookups and metrics and points into the font bytes, which face keeps
    // alive during this call.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return fontFile + " is not a TrueType font";

    m_width = 2048;
    m_height = 1024;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * m_height);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), m_width, m_height, 0, kPadding, nullptr))
        return "cannot start the glyph atlas";
    constexpr std::size_t kCount = sizeof(kRanges) / sizeof(kRanges[0]);
    std::vector<std::vector<stbtt_packedchar>> packed(kCount);
    std::vector<stbtt_pack_range> ranges(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        // Both ends of a range are included, hence the + 1: 0x20 to 0x7E is 95 code points.
        const int n = static_cast<int>(kRanges[i][1] - kRanges[i][0] + 1);
        packed[i].resize(static_cast<std::size_t>(n));
        ranges[i] = stbtt_pack_range{};
        ranges[i].font_size = kBakePx;
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i][0]);
        ranges[i].num_chars = n;
        // The packer writes its results through this pointer, so packed[i] must have its final
        // size by now and must not be resized before packing ends.
        ranges[i].chardata_for_range = packed[i].data();
    }
    const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(kCount));
    stbtt_PackEnd(&pc);
    // The atlas has a fixed size. One glyph that finds no room fails the load, so a larger kBakePx
    // or more ranges may need a larger texture.
    if (!ok) return "the glyph atlas of " + fontFile + " is too small";

    m_glyphs.clear();
    for (std::size_t i = 0; i < kCount; ++i)
        for (int k = 0; k < ranges[i].num_chars; ++k) {
            const char32_t cp = kRanges[i][0] + static_cast<char32_t>(k);
            // Glyph index 0 is the font's "missing" glyph. Leaving it out makes has() false for
            // such a code point and lets layout put '?' in its place.
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& p = packed[i][static_cast<std::size_t>(k)];
            Glyph g{p.xoff,
                    p.yoff,
                    p.xoff2,
                    p.yoff2,
                    p.x0 / static_cast<float>(m_width),
                    p.y0 / static_cast<float>(m_height),
                    p.x1 / static_cast<float>(m_width),
                    p.y1 / static_cast<float>(m_height),
                    p.xadvance};
            m_glyphs.emplace_back(cp, g);
        }
    // glyph() searches by halves and restore() refuses an unsorted table, so this order is
    // required whatever the order of kRanges.
    std::sort(m_glyphs.begin(), m_glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Turns font units into pixels at the baked size. With ascent 1600, descent -400 and no gap
    // the scale is 48 / 2000 = 0.024: the line height is 48 px, and an H 1400 units high gives
    // 33.6 px.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePx);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1)) m_capHeightPx = static_cast<float>(y1) * scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_lineHeightPx = static_cast<float>(ascent - descent + gap) * scale;
    // Layout divides by the capital height, so zero or less is replaced by 0.7 of the baked size,
    // 33.6 px.
    if (m_capHeightPx <= 0) m_capHeightPx = kBakePx * 0.7f;
    // Must come before serialize(), which reads m_pixels. It also makes loaded() true.
    m_pixels = std::move(pixels);
    if (!cached.empty())
        if (const std::string err = writeCacheFile(cached, key, serialize()); !err.empty())
            logLine("render", "3D text atlas cache not written: " + err);
    return {};
}

// Payload, in this machine's byte order (the key includes it): width, height, cap and line height, the glyph
// count, each glyph (code point and its nine floats), then the coverage bytes.
std::vector<unsigned char> FontAtlas::serialize() const {
    CacheWriter w;
    w.put(static_cast<std::uint32_t>(m_width));
    w.put(static_cast<std::uint32_t>(m_height));
    w.put(m_capHeightPx);
    w.put(m_lineHeightPx);
    w.put(static_cast<std::uint32_t>(m_glyphs.size()));
    for (const auto& [cp, g] : m_glyphs) {
        w.put(static_cast<std::uint32_t>(cp));
        for (float v : {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance}) w.put(v);
    }
    w.bytes.insert(w.bytes.end(), m_pixels.begin(), m_pixels.end());
    return w.bytes;
}

// Reads in exactly the order serialize() writes; change both together and raise kCacheFormat.
// Everything goes into locals first, and the members are assigned once the last check has passed.
bool FontAtlas::restore(const std::vector<unsigned char>& payload) {
    CacheReader r(payload);
    std::uint32_t width = 0, height = 0, count = 0;
    float cap = 0, line = 0;
    // The bounds are tested before the glyph table is allocated. The heights are tested as !(a &&
    // b) so that NaN, which fails every comparison, is refused too.
    if (!r.get(width) || !r.get(height) || !r.get(cap) || !r.get(line) || !r.get(count) || width == 0 || height == 0 ||
        width > 8192 || height > 8192 || !(cap > 0 && cap < 1e4f) || !(line > 0 && line < 1e4f) || count > 0x10000)
        return false;
    std::vector<std::pair<char32_t, Glyph>> glyphs(count);
    for (auto& [cp, g] : glyphs) {
        std::uint32_t c = 0;
        if (!r.get(c) || c > 0x10FFFF) return false;
        cp = c;
        for (float* v : {&g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance})
            if (!r.get(*v) || !std::isfinite(*v)) return false;
        if (g.u0 < 0 || g.u1 > 1 || g.v0 < 0 || g.v1 > 1) return false;
    }
    if (!std::is_sorted(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; }))
        return false;
    // What remains must be exactly one byte a texel: 2048 x 1024 needs 2097152 bytes, no fewer and
    // no more.
    if (r.left() != static_cast<std::size_t>(width) * height) return false;
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_capHeightPx = cap;
    m_lineHeightPx = line;
    m_glyphs = std::move(glyphs);
    m_pixels.assign(r.here(), r.here() + r.left());
    return true;
}

const FontAtlas::Glyph* FontAtlas::glyph(char32_t c) const {
    auto it =
        std::lower_bound(m_glyphs.begin(), m_glyphs.end(), c, [](const auto& e, char32_t v) { return e.first < v; });
    return it != m_glyphs.end() && it->first == c ? &it->second : nullptr;
}

bool FontAtlas::has(char32_t c) const { return glyph(c) != nullptr; }

// Places glyphs from x = 0 and moves a line into alignment once its width is known. The result has
// no entry for a line break, nor for a character when both it and '?' are missing.
std::vector<FontAtlas::Quad> FontAtlas::layout(const std::string& text, const std::string& align) const {
    std::vector<Quad> out;
    if (!loaded()) return out;
    const float k = 1.0f / m_capHeightPx;  // px to text units
    const std::vector<char32_t> cps = decodeUtf8(text);
    float lineY = 0;
    std::size_t lineStart = 0;
    float pen = 0;
    auto finishLine = [&](std::size_t end) {
        float shift = 0;
        if (align == "center") shift = -pen * 0.5f;
        else if (align == "right") shift = -pen;
        for (std::size_t i = lineStart; i < end; ++i) {
            out[i].x0 += shift;
            out[i].x1 += shift;
        }
        lineStart = out.size();
        pen = 0;
    };
    for (char32_t c : cps) {
        if (c == '\n') {
            finishLine(out.size());
            lineY -= m_lineHeightPx * k;
            continue;
        }
        const Glyph* g = glyph(c);
        if (!g) g = glyph('?');
        if (!g) continue;
        // Capitals centred on y = 0: the baseline sits half a capital below.
        const float base = lineY - 0.5f;
        // Glyph offsets run downwards and quads upwards, so y is negated and the top and bottom
        // swap, with v0 and v1 swapped to match. A capital from -33.6 to 0 px at a capital height
        // of 33.6 spans -0.5 to 0.5 on the first line.
        out.push_back(
            Quad{pen + g->x0 * k, base - g->y1 * k, pen + g->x1 * k, base - g->y0 * k, g->u0, g->v1, g->u1, g->v0});
        pen += g->advance * k;
    }
    // The last line has no '\n' after it, so it is aligned here.
    finishLine(out.size());
    return out;
}

}  // namespace platform

namespace platform {

// Tests the ranges first, then a table built on the first call that gets that far. The table is
// kept for the life of the process, so a font chosen later does not change the answers.
bool worldTextCovers(char32_t c) {
    bool inRanges = false;
    for (const auto& r : kRanges) inRanges = inRanges || (c >= r[0] && c <= r[1]);
    if (!inRanges) return false;
    // Which of the ranges' code points the font file itself has, worked out once (no glyph is rasterised).
    static const std::vector<bool> has = [] {
        // Sized by the end of the last range, so that range must stay the highest for the writes
        // below to fit: 0x21FF gives 0x2200 entries. Starting at true gives the no-font case its
        // answer.
        std::vector<bool> out(kRanges[std::size(kRanges) - 1][1] + 1, true);
        stbtt_fontinfo info;
        const FontFace face = gameFont(false);
        if (face.empty() ||
            !stbtt_InitFont(&info, face.data->data(), stbtt_GetFontOffsetForIndex(face.data->data(), 0)))
            return out;  // no font to ask: the ranges alone
        for (const auto& r : kRanges)
            for (char32_t k = r[0]; k <= r[1]; ++k) out[k] = stbtt_FindGlyphIndex(&info, static_cast<int>(k)) != 0;
        return out;
    }();
    return c < has.size() && has[c];
}

}  // namespace platform

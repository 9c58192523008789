/*
 * Keeps a built Dear ImGui font atlas in a cache file and rebuilds the atlas from it without
 * rasterising. buildFontAtlasCached drives the rest: it picks a path from the scale, hashes the
 * atlas's inputs into a key, tries to load, and otherwise builds and saves. Saving and loading
 * walk the same payload in the same order, so they and the format number change together. Loading
 * parses the payload into plain structs first, then hands the values to ImGui's own build helpers,
 * which need the rectangles, font setup and glyphs in that order.
 */
#include "platform/render/FontAtlasCache.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/render/CacheFile.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kFormat = 1;  ///< Of the payload below; a change makes every old file miss.

/// The payload, in this machine's byte order (the file is a cache of this machine; the key includes the
/// order): format, texture width and height, the custom rectangles (width, height, x, y), then per font its
/// size, ascent, descent and glyphs (code point, advance, quad, texture coordinates), then the alpha pixels.
struct SavedGlyph {
    std::uint32_t codepoint;
    float advance, x0, y0, x1, y1, u0, v0, u1, v1;
};
struct SavedFont {
    float size, ascent, descent;
    std::vector<SavedGlyph> glyphs;
};
struct SavedRect {
    std::uint16_t w, h, x, y;
};

bool finite(float v) { return std::isfinite(v); }
// False for NaN as well, since both comparisons fail.
bool unit(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

std::uint64_t fontAtlasKey(const ImFontAtlas& atlas) {
    std::uint64_t h = hashBytes("widget font atlas", 17);
    // Hashes the raw bytes of a value and chains the result into h. Pass it plain numbers and
    // flags: a struct with padding would bring undefined bytes into the key, and a pointer would
    // change between runs.
    auto mix = [&h](const auto& v) { h = hashBytes(&v, sizeof v, h); };
    const std::uint32_t order = 0x01020304;
    mix(kFormat);
    mix(order);
    mix(static_cast<std::int32_t>(IMGUI_VERSION_NUM));
    // ImWchar can be 16 or 32 bits depending on how ImGui is configured, which changes the code
    // points an atlas can hold.
    mix(static_cast<std::int32_t>(sizeof(ImWchar)));
    mix(atlas.Flags);
    mix(atlas.TexDesiredWidth);
    mix(atlas.TexGlyphPadding);
    mix(atlas.FontBuilderIO != nullptr);
    mix(atlas.FontBuilderFlags);
    for (const ImFontConfig& c : atlas.ConfigData) {
        // The font data must still be held by the atlas here. A negative size is taken as 0,
        // because converted to size_t it would become a huge length.
        h = hashBytes(c.FontData, static_cast<std::size_t>(std::max(c.FontDataSize, 0)), h);
        mix(c.FontDataSize);
        mix(c.FontNo);
        mix(c.SizePixels);
        mix(c.OversampleH);
        mix(c.OversampleV);
        mix(c.PixelSnapH);
        mix(c.GlyphExtraSpacing.x);
        mix(c.GlyphExtraSpacing.y);
        mix(c.GlyphOffset.x);
        mix(c.GlyphOffset.y);
        mix(c.GlyphMinAdvanceX);
        mix(c.GlyphMaxAdvanceX);
        mix(c.MergeMode);
        mix(c.FontBuilderFlags);
        mix(c.RasterizerMultiply);
        mix(c.EllipsisChar);
        // A null GlyphRanges means ImGui's default ranges, so those are hashed in its place. The
        // getter is not const, hence the cast.
        const ImWchar* r = c.GlyphRanges ? c.GlyphRanges : const_cast<ImFontAtlas&>(atlas).GetGlyphRangesDefault();
        // Ranges are pairs of first and last code point, and a zero in the first place ends the
        // list.
        for (; r[0]; r += 2) {
            mix(r[0]);
            mix(r[1]);
        }
    }
    return h;
}

// Needs the alpha pixels in memory, so call it after the build and before the texture data is
// cleared. Values are written one by one, so no struct padding gets into the file.
std::string saveFontAtlas(const ImFontAtlas& atlas, const fs::path& path, std::uint64_t key) {
    if (!atlas.TexReady || !atlas.TexPixelsAlpha8 || atlas.TexWidth <= 0 || atlas.TexHeight <= 0)
        return "the atlas is not built";
    CacheWriter w;
    w.put(kFormat);
    w.put(static_cast<std::uint32_t>(atlas.TexWidth));
    w.put(static_cast<std::uint32_t>(atlas.TexHeight));
    w.put(static_cast<std::uint32_t>(atlas.CustomRects.Size));
    for (const ImFontAtlasCustomRect& r : atlas.CustomRects) {
        w.put(r.Width);
        w.put(r.Height);
        w.put(r.X);
        w.put(r.Y);
    }
    w.put(static_cast<std::uint32_t>(atlas.Fonts.Size));
    // Each font's glyph count precedes its glyphs, which lets the loader check the remaining
    // length before it allocates.
    for (const ImFont* f : atlas.Fonts) {
        w.put(f->FontSize);
        w.put(f->Ascent);
        w.put(f->Descent);
        w.put(static_cast<std::uint32_t>(f->Glyphs.Size));
        for (const ImFontGlyph& g : f->Glyphs) {
            w.put(static_cast<std::uint32_t>(g.Codepoint));
            for (float v : {g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1}) w.put(v);
        }
    }
    // One byte a texel: a 512 x 256 atlas adds 131072 bytes after the tables.
    const std::size_t pixels = static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight);
    w.bytes.insert(w.bytes.end(), atlas.TexPixelsAlpha8, atlas.TexPixelsAlpha8 + pixels);
    return writeCacheFile(path, key, w.bytes);
}

bool loadFontAtlas(ImFontAtlas& atlas, const fs::path& path, std::uint64_t key, std::string& why) {
    std::vector<unsigned char> payload;
    if (!readCacheFile(path, key, payload, why)) return false;
    // Everything is read and checked before the atlas is touched: a file that fits its hash but not these
    // fonts (or a bug in the writer) must not leave a half-restored atlas.
    CacheReader r(payload);
    std::uint32_t format = 0, width = 0, height = 0, rectCount = 0, fontCount = 0;
    if (!r.get(format) || format != kFormat || !r.get(width) || !r.get(height) || !r.get(rectCount)) {
        why = "its header does not fit";
        return false;
    }
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        why = "its texture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    // Limits the allocation that a count from the file can cause. A count of 64 or more makes an
    // empty vector, whose size then differs from the count; 63 passes, and so does 0.
    std::vector<SavedRect> rects(rectCount < 64 ? rectCount : 0);
    if (rects.size() != rectCount) {
        why = "too many custom rectangles";
        return false;
    }
    // The 16-bit values are added as int, so the largest sum, 65535 + 65535 = 131070, does not
    // wrap before it is compared with the texture size.
    for (SavedRect& rc : rects)
        if (!r.get(rc.w) || !r.get(rc.h) || !r.get(rc.x) || !r.get(rc.y) || rc.x + rc.w > width ||
            rc.y + rc.h > height) {
            why = "a custom rectangle does not fit";
            return false;
        }
    // Requires one configuration for each font, so that index i below can name both. Fonts merged
    // from several configurations are refused here and get built instead.
    if (!r.get(fontCount) || fontCount != static_cast<std::uint32_t>(atlas.Fonts.Size) ||
        atlas.ConfigData.Size != atlas.Fonts.Size) {
        why = "its fonts are not the atlas's fonts";
        return false;
    }
    std::vector<SavedFont> fonts(fontCount);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        SavedFont& f = fonts[i];
        std::uint32_t glyphCount = 0;
        // A SavedGlyph takes 40 bytes, a 4-byte code point and nine 4-byte floats, the same in
        // memory and in the payload. With 100 glyphs at least 4000 bytes must remain, which is why
        // the reads in the glyph loop need no check of their own.
        if (!r.get(f.size) || !r.get(f.ascent) || !r.get(f.descent) || !r.get(glyphCount) ||
            f.size != atlas.ConfigData[static_cast<int>(i)].SizePixels || !finite(f.ascent) || !finite(f.descent) ||
            glyphCount > 0x10000 || r.left() < glyphCount * sizeof(SavedGlyph)) {
            why = "font " + std::to_string(i) + " does not fit";
            return false;
        }
        f.glyphs.resize(glyphCount);
        for (SavedGlyph& g : f.glyphs) {
            r.get(g.codepoint);
            for (float* v : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1}) r.get(*v);
            if (g.codepoint > IM_UNICODE_CODEPOINT_MAX || !finite(g.advance) || !finite(g.x0) || !finite(g.y0) ||
                !finite(g.x1) || !finite(g.y1) || !unit(g.u0) || !unit(g.v0) || !unit(g.u1) || !unit(g.v1)) {
                why = "a glyph of font " + std::to_string(i) + " is out of range";
                return false;
            }
        }
    }
    // The pixels are the last part of the payload, so the rest of it must match the texture size
    // exactly.
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (r.left() != pixels) {
        why = "its pixels are " + std::to_string(r.left()) + " bytes, not " + std::to_string(pixels);
        return false;
    }
    // The custom rectangles (mouse cursors, thick lines) are registered as a build would; their sizes must be
    // those of the file, whose positions they take.
    ImFontAtlasBuildInit(&atlas);
    if (static_cast<std::size_t>(atlas.CustomRects.Size) != rects.size()) {
        why = "its custom rectangles are not the atlas's";
        return false;
    }
    // Rectangles are matched by index, so their order counts as well as their sizes.
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (atlas.CustomRects[static_cast<int>(i)].Width != rects[i].w ||
            atlas.CustomRects[static_cast<int>(i)].Height != rects[i].h) {
            why = "its custom rectangles are not the atlas's";
            return false;
        }

    // Frees pixels from an earlier build before the pointer is replaced below.
    atlas.ClearTexData();
    // The old texture handle would belong to other pixels; the renderer sets a new one after its
    // upload.
    atlas.TexID = nullptr;
    atlas.TexWidth = static_cast<int>(width);
    atlas.TexHeight = static_cast<int>(height);
    atlas.TexUvScale = ImVec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    // ImGui frees this buffer itself, so it has to come from ImGui's allocator.
    atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(pixels));
    std::memcpy(atlas.TexPixelsAlpha8, r.here(), pixels);
    // Positions must be in place before the finishing step, which draws the cursor and line pixels
    // into these rectangles.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        atlas.CustomRects[static_cast<int>(i)].X = rects[i].x;
        atlas.CustomRects[static_cast<int>(i)].Y = rects[i].y;
    }
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        ImFontConfig& cfg = atlas.ConfigData[static_cast<int>(i)];
        ImFont* font = atlas.Fonts[static_cast<int>(i)];
        // Sets the font's size and metrics and clears its earlier glyphs, so it must run before
        // the first AddGlyph.
        ImFontAtlasBuildSetupFont(&atlas, font, &cfg, fonts[i].ascent, fonts[i].descent);
        font->Glyphs.reserve(static_cast<int>(fonts[i].glyphs.size()));
        // Without a configuration: the stored advances already carry its snapping and spacing.
        for (const SavedGlyph& g : fonts[i].glyphs)
            font->AddGlyph(nullptr, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1,
                           g.advance);
    }
    ImFontAtlasBuildFinish(&atlas);  // the cursor and line pixels, lookup tables, ready
    return true;
}

// The scale goes into the name in thousandths: 1.25 gives widget-font-1250.atlas. Each scale thus
// has its own file, and switching between two scales does not overwrite either.
fs::path fontAtlasCachePath(float scale) {
    const fs::path folder = cacheFolder();
    if (folder.empty()) return {};
    const long milli = std::lround(static_cast<double>(scale) * 1000.0);
    return folder / ("widget-font-" + std::to_string(milli) + ".atlas");
}

void buildFontAtlasCached(ImFontAtlas& atlas, float scale) {
    const fs::path path = fontAtlasCachePath(scale);
    if (path.empty()) {
        atlas.Build();
        return;
    }
    // Taken before any build, from the inputs alone, and used for both the load and the save.
    const std::uint64_t key = fontAtlasKey(atlas);
    std::string why;
    if (loadFontAtlas(atlas, path, key, why)) return;
    // A missing file is normal on a first start and is not logged. The comparison relies on the
    // exact text that readCacheFile gives for that case.
    if (why != "no cache file") logLine("ui", "widget font cache " + path.string() + ": " + why + "; made again");
    atlas.Build();
    if (const std::string err = saveFontAtlas(atlas, path, key); !err.empty()) {
        // Shared by all calls, so a folder that cannot be written gives one log line for the whole
        // run, not one for each scale.
        static bool told = false;
        if (!told) logLine("ui", "widget font cache not written: " + err);
        told = true;
    }
}

}  // namespace platform

/*
 * Checks that a font atlas read back from its cache file equals the one it was saved from, and
 * that a damaged or outdated file is refused. Fonts prepares unbuilt ImGui atlases from one face,
 * so equal arguments must give equal keys; one atlas is then built and saved, and another is
 * filled by loading. The fixture gives a test its own folder, which two tests also install as
 * XDG_CACHE_HOME to go through the entry points that choose the path themselves. Those tests read
 * the shared log, so it has to be cleared just before the call under test.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/render/CacheFile.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/FontAtlasCache.hpp"
#include "platform/render/FontFile.hpp"
#include "platform/render/GuiFonts.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

/// An atlas with the widgets' two sizes of the game's bold face (ImGui's own font where the machine has none),
/// added and not built, as the GUI renderer prepares it.
struct Fonts {
    // The atlases point into these bytes instead of copying them, so this object has to outlive
    // what make() returns.
    FontFace face = gameFont(true);
    // Only the first font follows the small size; the second stays at 76. The ranges are pairs of
    // first and last character ended by a zero, and the cast needs ImWchar to be 16 bits wide.
    std::unique_ptr<ImFontAtlas> make(float small = 34.0f, int oversampleH = 2,
                                      const ImWchar* ranges = reinterpret_cast<const ImWchar*>(kGuiGlyphRanges)) {
        auto atlas = std::make_unique<ImFontAtlas>();
        if (face.empty()) {
            ImFontConfig cfg;
            cfg.SizePixels = small;
            cfg.OversampleH = oversampleH;
            atlas->AddFontDefault(&cfg);
            return atlas;
        }
        ImFontConfig cfg;
        cfg.OversampleH = oversampleH;
        cfg.OversampleV = 1;
        // ImGui would otherwise free the buffer when the atlas is destroyed, although it belongs
        // to the face's vector and both fonts share it.
        cfg.FontDataOwnedByAtlas = false;
        void* bytes = const_cast<unsigned char*>(face.data->data());
        const int size = static_cast<int>(face.data->size());
        atlas->AddFontFromMemoryTTF(bytes, size, small, &cfg, ranges);
        atlas->AddFontFromMemoryTTF(bytes, size, 76.0f, &cfg, ranges);
        return atlas;
    }
};

class FontAtlasCache : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running side by side apart; the removal
        // below clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("dg-font-cache-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "atlas";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<char> bytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Opening truncates, so a shorter case leaves no tail of a longer one, and the temporary
    // stream is closed at the end of the statement, before a loader opens the file.
    void write(const std::vector<char>& b) const { std::ofstream(file, std::ios::binary).write(b.data(), b.size()); }

    Fonts fonts;
    fs::path dir, file;
};

// Demands exact equality, floats included. Sizes are asserted before the buffers they bound are
// compared, so that memcmp cannot read past the shorter one. A failed ASSERT leaves only this
// function; the calling test goes on.
void expectSameAtlas(ImFontAtlas& built, ImFontAtlas& loaded) {
    ASSERT_TRUE(loaded.IsBuilt());
    ASSERT_EQ(loaded.TexWidth, built.TexWidth);
    ASSERT_EQ(loaded.TexHeight, built.TexHeight);
    EXPECT_EQ(std::memcmp(loaded.TexPixelsAlpha8, built.TexPixelsAlpha8,
                          static_cast<std::size_t>(built.TexWidth) * built.TexHeight),
              0);
    EXPECT_EQ(loaded.TexUvWhitePixel.x, built.TexUvWhitePixel.x);
    EXPECT_EQ(loaded.TexUvWhitePixel.y, built.TexUvWhitePixel.y);
    EXPECT_EQ(std::memcmp(loaded.TexUvLines, built.TexUvLines, sizeof built.TexUvLines), 0);
    ASSERT_EQ(loaded.Fonts.Size, built.Fonts.Size);
    for (int i = 0; i < built.Fonts.Size; ++i) {
        const ImFont& a = *built.Fonts[i];
        const ImFont& b = *loaded.Fonts[i];
        EXPECT_EQ(b.FontSize, a.FontSize);
        EXPECT_EQ(b.Ascent, a.Ascent);
        EXPECT_EQ(b.Descent, a.Descent);
        EXPECT_EQ(b.FallbackChar, a.FallbackChar);
        EXPECT_EQ(b.EllipsisChar, a.EllipsisChar);
        EXPECT_EQ(b.FallbackAdvanceX, a.FallbackAdvanceX);
        ASSERT_EQ(b.Glyphs.Size, a.Glyphs.Size) << "font " << i;
        // Keeps two nearly empty fonts from passing as equal; printable ASCII alone has 95
        // characters.
        EXPECT_GT(a.Glyphs.Size, 90) << "font " << i;
        for (int g = 0; g < a.Glyphs.Size; ++g) {
            const ImFontGlyph &x = a.Glyphs[g], &y = b.Glyphs[g];
            ASSERT_TRUE(x.Codepoint == y.Codepoint && x.Visible == y.Visible && x.AdvanceX == y.AdvanceX &&
                        x.X0 == y.X0 && x.Y0 == y.Y0 && x.X1 == y.X1 && x.Y1 == y.Y1 && x.U0 == y.U0 && x.V0 == y.V0 &&
                        x.U1 == y.U1 && x.V1 == y.V1)
                << "glyph " << g << " of font " << i;
        }
        ASSERT_EQ(b.IndexAdvanceX.Size, a.IndexAdvanceX.Size);
        EXPECT_EQ(std::memcmp(b.IndexAdvanceX.Data, a.IndexAdvanceX.Data, a.IndexAdvanceX.size_in_bytes()), 0);
        // Measuring looks advances up by code point, so it exercises the restored table and not
        // just its bytes. A wrap width of 0 turns wrapping off, and 1e9 is too wide to cut the
        // text.
        const char* text = "Play \xC4\xB0\xC5\x9F\xC9\x99 \xD0\x96";  // with İ ş ə Ж
        EXPECT_EQ(b.CalcTextSizeA(b.FontSize, 1e9f, 0, text).x, a.CalcTextSizeA(a.FontSize, 1e9f, 0, text).x);
    }
}

TEST_F(FontAtlasCache, RestoresTheAtlasItWasMadeFrom) {
    auto built = fonts.make();
    // Taken before Build(), because the loading side has to know the key while its atlas is still
    // unbuilt.
    const std::uint64_t key = fontAtlasKey(*built);
    ASSERT_TRUE(built->Build());
    ASSERT_EQ(saveFontAtlas(*built, file, key), "");
    auto loaded = fonts.make();
    ASSERT_EQ(fontAtlasKey(*loaded), key) << "the same inputs give the same key";
    std::string why;
    ASSERT_TRUE(loadFontAtlas(*loaded, file, key, why)) << why;
    expectSameAtlas(*built, *loaded);
}

TEST_F(FontAtlasCache, ADamagedFileIsRefusedAndMadeAgain) {
    auto built = fonts.make();
    const std::uint64_t key = fontAtlasKey(*built);
    ASSERT_TRUE(built->Build());
    ASSERT_EQ(saveFontAtlas(*built, file, key), "");
    const std::vector<char> good = bytes();
    // The cases below touch fixed places, byte 200 from the start and 100 from the end, which must
    // exist and lie apart.
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
    };
    // The loads below use the right key, so a refusal has to come from the file's content. XOR
    // with a non-zero value changes a byte whatever it held.
    const Case cases[] = {
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"cut in its header", [](std::vector<char>& b) { b.resize(20); }},
        {"cut in half", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"one byte short", [](std::vector<char>& b) { b.pop_back(); }},
        {"a pixel changed", [](std::vector<char>& b) { b[b.size() - 100] ^= 0x5A; }},
        {"a glyph table byte changed", [](std::vector<char>& b) { b[200] ^= 0x01; }},
        {"another program's file", [](std::vector<char>& b) { std::memcpy(b.data(), "PNG\r\n\x1a\n\0", 8); }},
    };
    for (const Case& c : cases) {
        std::vector<char> b = good;
        c.damage(b);
        write(b);
        auto atlas = fonts.make();
        std::string why;
        EXPECT_FALSE(loadFontAtlas(*atlas, file, key, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_FALSE(atlas->IsBuilt()) << c.name << ": the atlas is left to be built";
    }

    // Through the renderer's entry: a damaged file in the cache folder is logged, the atlas built as usual and
    // the file made again, so that the next start finds it whole.
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    // Copied at once, because a later setenv may invalidate the pointer from getenv; afterwards
    // the pointer only tells whether the variable was set.
    const std::string saved = oldCache ? oldCache : "";
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    unsetenv("DRIFTGARAGE_NO_CACHE");
    const fs::path cached = fontAtlasCachePath(0.5f);
    // Ends the test before it writes to a cache folder that is not its own.
    ASSERT_EQ(cached.parent_path(), dir / "driftgarage");
    fs::create_directories(cached.parent_path());
    std::vector<char> cut = good;
    cut.resize(cut.size() / 3);
    std::ofstream(cached, std::ios::binary).write(cut.data(), static_cast<std::streamsize>(cut.size()));
    log().clear();
    auto atlas = fonts.make();
    buildFontAtlasCached(*atlas, 0.5f);
    EXPECT_TRUE(atlas->IsBuilt());
    bool told = false;
    for (const Log::Line& l : log().lines())
        told |= l.category == "ui" && l.text.find("made again") != std::string::npos;
    EXPECT_TRUE(told) << "the damaged cache file is named in the log";
    // A built atlas would not prove that the file was rewritten, so a fresh one is loaded straight
    // from the path, without the entry that falls back to building.
    auto again = fonts.make();
    std::string why;
    EXPECT_TRUE(loadFontAtlas(*again, cached, fontAtlasKey(*again), why)) << "written whole again: " << why;
    if (oldCache) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

// Each case changes one input and loads with the new key. The intact file must then be turned down
// for the key stored in it, and the reason must say so, which tells a miss from damage.
TEST_F(FontAtlasCache, AChangedInputMisses) {
    auto base = fonts.make();
    const std::uint64_t key = fontAtlasKey(*base);
    ASSERT_TRUE(base->Build());
    ASSERT_EQ(saveFontAtlas(*base, file, key), "");
    // Static because ImGui keeps the pointer to the ranges and reads them after make() has
    // returned.
    static const ImWchar latinOnly[] = {0x20, 0xFF, 0};
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ImFontAtlas>()> make;
    };
    const Case cases[] = {
        {"another size", [&] { return fonts.make(35.0f); }},
        {"other oversampling", [&] { return fonts.make(34.0f, 3); }},
        {"other glyph ranges", [&] { return fonts.make(34.0f, 2, latinOnly); }},
        {"another atlas setting",
         [&] {
             auto a = fonts.make();
             a->TexGlyphPadding = 2;
             return a;
         }},
    };
    for (const Case& c : cases) {
        auto atlas = c.make();
        const std::uint64_t other = fontAtlasKey(*atlas);
        EXPECT_NE(other, key) << c.name;
        std::string why;
        EXPECT_FALSE(loadFontAtlas(*atlas, file, other, why)) << c.name;
        EXPECT_NE(why.find("other inputs"), std::string::npos) << c.name << ": " << why;
    }
    // The font's own bytes are part of the key: one byte of a copy changed.
    if (!fonts.face.empty()) {
        // A private copy, since the face's bytes serve the other atlases too. keyOf captures it by
        // reference and so sees the byte flipped between its two calls; the length stays equal, so
        // the key has to depend on the content.
        std::vector<unsigned char> copy(*fonts.face.data);
        auto keyOf = [&] {
            ImFontAtlas a;
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            a.AddFontFromMemoryTTF(copy.data(), static_cast<int>(copy.size()), 34.0f, &cfg);
            return fontAtlasKey(a);
        };
        const std::uint64_t before = keyOf();
        copy[copy.size() / 2] ^= 1;
        EXPECT_NE(keyOf(), before);
    }
}

TEST_F(FontAtlasCache, WorldTextAtlasIsRestoredAndADamagedOneMadeAgain) {
    if (fonts.face.empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const FontFace regular = gameFont(false);
    ASSERT_FALSE(regular.empty());
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const std::string saved = oldCache ? oldCache : "";
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    unsetenv("DRIFTGARAGE_NO_CACHE");
    const fs::path cached = dir / "driftgarage" / "world-text.atlas";
    const std::string text = "77-\xC6\x8F\xC5\x9E-177\n\xD0\x96\xE2\x86\x92";  // 77-ƏŞ-177, Ж→ on a second line
    // The test's folder starts without a cache file, so this load has to bake; it is the reference
    // for the two loads after it.
    FontAtlas baked;
    ASSERT_EQ(baked.load(regular), "");
    ASSERT_TRUE(fs::exists(cached)) << "the first load writes the cache file";
    // The quads are compared as raw bytes, so the layouts must agree exactly and not just nearly.
    // A failed ASSERT returns from the lambda alone.
    auto same = [&](const FontAtlas& a, const char* what) {
        ASSERT_TRUE(a.loaded()) << what;
        EXPECT_EQ(a.width(), baked.width()) << what;
        EXPECT_EQ(a.height(), baked.height()) << what;
        EXPECT_TRUE(a.pixels() == baked.pixels()) << what;
        EXPECT_EQ(a.has(U'\u018F'), baked.has(U'\u018F')) << what;
        const auto qa = a.layout(text, "center"), qb = baked.layout(text, "center");
        ASSERT_EQ(qa.size(), qb.size()) << what;
        for (std::size_t i = 0; i < qa.size(); ++i)
            EXPECT_EQ(std::memcmp(&qa[i], &qb[i], sizeof qa[i]), 0) << what << ", quad " << i;
    };
    FontAtlas restored;
    log().clear();
    ASSERT_EQ(restored.load(regular), "");
    same(restored, "restored");
    // Equal pixels could also come from a second bake, so the log has to be silent about the atlas
    // too.
    for (const Log::Line& l : log().lines()) EXPECT_EQ(l.text.find("3D text atlas"), std::string::npos) << l.text;

    // A file cut short: logged, baked again the same, and whole again for the next start.
    const auto size = fs::file_size(cached);
    fs::resize_file(cached, size / 2);
    FontAtlas rebaked;
    log().clear();
    ASSERT_EQ(rebaked.load(regular), "");
    same(rebaked, "after a damaged file");
    bool told = false;
    for (const Log::Line& l : log().lines())
        told |= l.category == "render" && l.text.find("made again") != std::string::npos;
    EXPECT_TRUE(told) << "the damaged file is named in the log";
    EXPECT_EQ(fs::file_size(cached), size);
    if (oldCache) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

}  // namespace

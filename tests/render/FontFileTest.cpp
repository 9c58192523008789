/*
 * Damages copies of the installed DejaVu Sans and checks that the font search passes over them,
 * logs the reason and settles on a sound face. The helpers walk the TrueType tables to the bytes
 * to change, so that a case can break one chosen structure. The fixture holds the sound face, a
 * folder for the copies and access to the shared log, which is cleared before a search whose lines
 * are counted. The last test needs no font file: it compares the characters the atlases bake with
 * those the font check covers.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/Log.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/FontFile.hpp"
#include "platform/render/GuiFonts.hpp"
#include "platform/render/TextMeasure.hpp"
#include "tests/render/FontFixture.hpp"

using namespace platform;
using rendertest::ScopedEnv;
namespace fs = std::filesystem;

namespace {

using rendertest::be16;
using rendertest::be32;
using rendertest::Bytes;
using rendertest::dropCharacter;
using rendertest::put16;
using rendertest::put32;
using rendertest::record;
using rendertest::table;
using rendertest::unicodeMap;

/// Offset of glyph `g`'s data.
std::size_t glyphAt(const Bytes& b, int g) {
    // The glyph's place comes from 'loca', whose entries are 32-bit offsets or 16-bit halves of
    // them, as byte 50 of 'head' says. For glyph 3 in the short form the entry is at loca + 6, and
    // a stored 100 means byte 200 of 'glyf'.
    const std::size_t loca = table(b, "loca");
    const bool longLoca = be16(b, table(b, "head") + 50) == 1;
    const std::size_t rel = longLoca ? be32(b, loca + 4 * g) : be16(b, loca + 2 * g) * 2u;
    return table(b, "glyf") + rel;
}
int glyphOf(const Bytes& b, char32_t c) {
    stbtt_fontinfo info;
    EXPECT_TRUE(stbtt_InitFont(&info, b.data(), 0));
    return stbtt_FindGlyphIndex(&info, static_cast<int>(c));
}
/// The first composite glyph among the Latin-1 letters, as (code point, glyph).
std::pair<char32_t, int> composite(const Bytes& b) {
    // A glyph begins with its signed contour count, negative for a composite; be16 gives it
    // unsigned, so 0xFFFF has to be cast to become -1. Glyph 0 means the font lacks the character.
    for (char32_t c = 0xC0; c <= 0xFF; ++c)
        if (const int g = glyphOf(b, c); g && static_cast<std::int16_t>(be16(b, glyphAt(b, g))) < 0) return {c, g};
    ADD_FAILURE() << "no composite glyph in the font";
    return {0, 0};
}

/// Damaged copies of the installed face in a folder of their own, and the log read back.
class FontFiles : public ::testing::Test {
protected:
    void SetUp() override {
        good = gameFont(false);
        if (good.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        dir = fs::temp_directory_path() / ("dg-fonts-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The search above may have logged lines of its own, which must not count as the test's.
        log().clear();
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs after a skip in SetUp, with dir still empty; the error code keeps a
        // failed removal from throwing.
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::vector<std::string> fontLines() const {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            if (l.category == "font") out.push_back(l.text);
        return out;
    }

    FontFace good;
    fs::path dir;
};

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* reason;  ///< What the log line says after the file name.
};

TEST_F(FontFiles, ADamagedFaceIsSkippedForTheNextWithOneLogLineAndNeverBaked) {
    // Cutting to 40 bytes leaves the 12-byte header, one 16-byte table record and 12 bytes of the
    // next, so the directory itself is incomplete. 0x7FFF as the contour count of 'A' is positive,
    // hence still a simple outline, but asks for more contour ends than the glyph has room for.
    const Damage damages[] = {
        {"zero-length", [](Bytes& b) { b.clear(); }, "too short for a font"},
        {"garbage",
         [](Bytes& b) {
             // A fixed seed gives the same garbage on each run.
             std::uint32_t x = 12345;
             for (auto& c : b) c = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
         },
         "not a TrueType font"},
        {"truncated in half", [](Bytes& b) { b.resize(b.size() / 2); }, "table runs past the end"},
        {"truncated in the directory", [](Bytes& b) { b.resize(40); }, "the table directory runs past the end"},
        {"no glyph table", [](Bytes& b) { b[record(b, "glyf")] = 'x'; }, "no 'glyf' table"},
        {"a character map format the rasteriser asserts on", [](Bytes& b) { put16(b, unicodeMap(b), 2); },
         "a character map of format 2"},
        {"an outline longer than its glyph", [](Bytes& b) { put16(b, glyphAt(b, glyphOf(b, U'A')), 0x7FFF); },
         "the glyph of U+0041: its contour ends"},
        {"a composite that contains itself",
         [](Bytes& b) {
             const auto [c, g] = composite(b);
             // The glyph header takes 10 bytes and the first component starts with 2 bytes of
             // flags, so its glyph index is at 12; the glyph's own number there closes the loop.
             put16(b, glyphAt(b, g) + 12, static_cast<std::uint16_t>(g));
         },
         "a composite that contains itself"},
        {"a component placed by matching points",
         [](Bytes& b) {
             const std::size_t at = glyphAt(b, composite(b).second) + 10;
             // The flag of value 2 says that the component's arguments are offsets; cleared, they
             // mean point numbers. For example, 0x0203 becomes 0x0201.
             put16(b, at, be16(b, at) & ~2u);
         },
         "a component placed by matching points"},
    };
    const std::u32string needs = U"Aəİ Ж";
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes bytes = *good.data;
        d.apply(bytes);
        const std::string bad = write("bad.ttf", bytes);
        log().clear();
        const FontFace chosen = chooseFont({bad, good.path}, needs);
        EXPECT_EQ(chosen.path, good.path);
        const auto lines = fontLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("skipped " + bad + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(d.reason), std::string::npos) << lines[0];
        // Either atlas given the file itself answers with an error instead of reading outside it.
        EXPECT_NE(FontAtlas().load(bad), "");
        EXPECT_NE(TextMeasure().load(bad), "");
    }
}

TEST_F(FontFiles, AFaceLackingANeededCharacterGivesWayToOneThatHasItOrElseTheNearest) {
    Bytes bytes = *good.data;
    const char32_t dropped = dropCharacter(bytes);
    ASSERT_NE(dropped, 0u);
    const std::u32string needs = std::u32string(U"A") + dropped;
    const std::string lacking = write("lacking.ttf", bytes);
    const std::string empty = write("empty.ttf", {});
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(dropped));

    FontFace chosen = chooseFont({lacking, good.path}, needs);
    EXPECT_EQ(chosen.path, good.path);
    EXPECT_EQ(fontLines(), std::vector<std::string>{"skipped " + lacking + ": no glyph for " + code});

    log().clear();
    // Neither candidate is fully acceptable now. Three lines are due: a skip for each in the order
    // tried, then the choice that falls back to the first.
    chosen = chooseFont({lacking, empty}, needs);
    EXPECT_EQ(chosen.path, lacking) << "with nothing better, the sound face that lacks least";
    const auto lines = fontLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("skipped " + empty + ": ", 0), 0u);
    EXPECT_NE(lines[2].find("using " + lacking), std::string::npos);
}

TEST_F(FontFiles, TheUsersFontFolderThroughTheFontConfigurationAndTheOverrideAreCandidatesLikeAnyOther) {
    // A face in the user's font folder whose table directory and character map are intact (so the font
    // configuration lists it) but whose outlines are overwritten.
    Bytes bytes = *good.data;
    // A table's directory record holds its length at byte 12. With a length of 400, the fill below
    // covers bytes 100 to 199 of 'glyf' and leaves the other tables as they were.
    const std::size_t glyf = table(bytes, "glyf"), len = be32(bytes, record(bytes, "glyf") + 12);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(glyf + len / 4),
              bytes.begin() + static_cast<std::ptrdiff_t>(glyf + len / 2), 0xFF);
    fs::create_directories(dir / "data/fonts");
    const std::string user = (dir / "data/fonts/DejaVuSans.ttf").string();
    std::ofstream(user, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // 64 bytes get past the length check: the line expected below is "not a TrueType font", not
    // "too short for a font".
    const std::string garbage = write("garbage.ttf", Bytes(64, 0x5A));
    // SetUp has already found its face under the real environment, so gameFont must search anew
    // below and not hand back that earlier result.
    const ScopedEnv env{{"HOME", dir.string()},
                        {"XDG_DATA_HOME", (dir / "data").string()},
                        {"XDG_CACHE_HOME", (dir / "cache").string()},
                        {"DRIFTGARAGE_FONT", garbage}};
    const std::vector<std::string> candidates = fontCandidates(false);
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], garbage) << "the override comes first";
    const auto at = std::find(candidates.begin(), candidates.end(), user);
    ASSERT_NE(at, candidates.end()) << "the user's folder is searched";

    const FontFace chosen = gameFont(false);
    ASSERT_FALSE(chosen.empty());
    EXPECT_NE(chosen.path, garbage);
    EXPECT_NE(chosen.path, user);
    const auto lines = fontLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "skipped " + garbage + ": not a TrueType font"), lines.end());
    // Tried before the chosen one, the damaged copy gave its one line.
    if (std::find(candidates.begin(), candidates.end(), chosen.path) > at) {
        // The guard compares positions in one vector; a chosen path that is not listed gives
        // end(), which is also past the damaged copy, so the line is still demanded.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind("skipped " + user + ": ", 0) == 0; }),
                  1);
    }
}

// The ranges are inclusive pairs ended by a zero. The char32_t counter is wider than the 16-bit
// entries, so even a range ending at 0xFFFF would finish.
TEST(FontCheck, CoversEveryRangeTheAtlasesBake) {
    // Each atlas bakes every glyph its ranges map, used or not: each of those must have been checked.
    for (const std::uint16_t* r = kGuiGlyphRanges; r[0]; r += 2)
        for (char32_t c = r[0]; c <= r[1]; ++c) ASSERT_TRUE(fontCheckCovers(c)) << static_cast<unsigned>(c);
    // This atlas is asked through its predicate, from U+0000 to U+2FFF. A failure prints the code
    // point in decimal: U+0416 shows as 1046.
    for (char32_t c = 0; c < 0x3000; ++c)
        if (worldTextCovers(c)) {
            ASSERT_TRUE(fontCheckCovers(c)) << static_cast<unsigned>(c);
        }
}

}  // namespace

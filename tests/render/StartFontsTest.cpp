// The game's start chooses its widget font knowing every letter of the message catalogue.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/Unicode.hpp"
#include "tests/render/FontFixture.hpp"

namespace {

TEST(StartFonts, AWidgetFaceLackingALetterOfTheCatalogueIsPassedOver) {
    game::registerGame();
    const platform::FontFace bold = platform::gameFont(true);
    if (bold.empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    // A letter of the catalogue and not of the plates, taken out of a copy of the bold face.
    platform::Messages catalogue;
    ASSERT_EQ(catalogue.load(std::string(DG_SOURCE_DIR) + "/assets/lang"), "");
    std::set<char32_t> letters;
    for (const std::string& key : catalogue.keys())
        for (int i = 0; i < platform::Messages::kLanguageCount; ++i)
            for (char32_t c : platform::utf8Decode(catalogue.text(key, i))) letters.insert(c);
    const char32_t dropped = U'ə';  // Azerbaijani, on no plate
    ASSERT_EQ(letters.count(dropped), 1u);
    rendertest::Bytes bytes = *bold.data;
    ASSERT_TRUE(rendertest::dropFrom(bytes, dropped));
    const std::string file = testing::TempDir() + "lacking-bold.ttf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    // A fresh process knows no text before the start loads the catalogue.
    for (int i = 0; i < platform::Messages::kLanguageCount; ++i) platform::messages().set(i, {});
    const rendertest::ScopedEnv env{{"DRIFTGARAGE_FONT_BOLD", file}};
    platform::log().clear();
    platform::RuntimeOptions o;
    o.rootDir = DG_SOURCE_DIR;
    o.offscreenPictures = true;
    o.buildList = {"mainmenu"};
    platform::Runtime runtime(o);
    const std::string err = runtime.start();
    if (err.rfind("cannot open the game's window", 0) == 0) GTEST_SKIP() << err;
    ASSERT_EQ(err, "");
    EXPECT_EQ(rendertest::skippedLines(file), 1) << "the face lacks ə";
    runtime.stop();
    std::remove(file.c_str());
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/RenderTexture.hpp"
#include "tests/render/FontFixture.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;
using rendertest::TestScene;

namespace {

TEST(FontAtlas, CoversTheGameLanguages) {
    const std::string file = findFontFile(false);
    if (file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    FontAtlas atlas;
    ASSERT_EQ(atlas.load(file), "");
    // English, Azerbaijani and Turkish letters, Cyrillic (Russian) and the dashes of number plates.
    for (char32_t c :
         {U'A', U'z', U'0', U'-', U'ə', U'Ə', U'İ', U'ı', U'ş', U'ğ', U'ü', U'ö', U'ç', U'Ж', U'щ', U'ё', U'Я', U'—'})
        EXPECT_TRUE(atlas.has(c)) << static_cast<std::uint32_t>(c);
}

TEST(FontAtlas, LayoutCountsCharactersNotBytesAndAligns) {
    const std::string file = findFontFile(false);
    if (file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    FontAtlas atlas;
    ASSERT_EQ(atlas.load(file), "");
    EXPECT_EQ(atlas.layout("Качество", "left").size(), 8u);
    EXPECT_EQ(atlas.layout("Yüksək", "left").size(), 6u);
    const auto left = atlas.layout("HH", "left");
    const auto centre = atlas.layout("HH", "center");
    const auto right = atlas.layout("HH", "right");
    EXPECT_GE(left.front().x0, 0.0f);
    EXPECT_NEAR(centre.front().x0 + centre.back().x1, 0.0f, 0.2f);
    EXPECT_LE(right.back().x1, 0.01f);
    // Capitals are one unit tall and centred on y = 0.
    EXPECT_NEAR(left.front().y1 - left.front().y0, 1.0f, 0.08f);
    EXPECT_NEAR(left.front().y1 + left.front().y0, 0.0f, 0.08f);
    EXPECT_EQ(atlas.layout("a\nb", "left").size(), 2u);
    EXPECT_LT(atlas.layout("a\nb", "left")[1].y1, atlas.layout("a\nb", "left")[0].y0);
}

TEST(FontAtlas, Utf8DecodingMarksBrokenBytes) {
    EXPECT_EQ(decodeUtf8("Aə"), (std::vector<char32_t>{U'A', U'ə'}));
    EXPECT_EQ(decodeUtf8("\xC3"), (std::vector<char32_t>{0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xFF"
                         "a"),
              (std::vector<char32_t>{0xFFFD, U'a'}));
}

/// A black plate text facing a camera 2 m away that draws into a white 400 × 200 px texture.
class Text3DDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(s.startError(), "");
        cam = &s.camera("Cam", {0, 0, -2}, 0, {1, 1, 1, 1});
        rt = &s.add("Shot").addComponent<RenderTexture>();
        rt->width = 400;
        rt->height = 200;
        cam->targetTexture = rt;
        // The text faces the reader along its local +z: turned about y to face the camera at −z.
        text = &s.add("Plate", {0, 0, 0}, {0, 180, 0}).addComponent<Text3D>();
        text->color = Color::black();
    }
    /// Draws the camera and reads its texture back; false when there is no GL driver.
    bool draw(Image& img) {
        if (!cam->render()) return false;
        RenderTexture::setActive(rt);
        std::string err;
        const bool ok = readPixels(img, 0, 0, 400, 200, err);
        RenderTexture::setActive(nullptr);
        EXPECT_TRUE(ok) << err;
        return ok;
    }
    static bool dark(const Image& img, int x, int y) { return img.at(x, y)[0] < 128; }

    TestScene s;
    Camera* cam = nullptr;
    RenderTexture* rt = nullptr;
    Text3D* text = nullptr;
};

TEST_F(Text3DDraw, CyrillicPlateTextDrawsGlyphsInsideItsRectangle) {
    text->text = "ЖЩЯ";
    text->characterSize = 0.25f;
    Image img;
    if (!draw(img)) GTEST_SKIP() << "no GL driver for off-screen drawing";
    rendertest::keepPicture(img, "text3d_cyrillic");
    // Visible half-height at 2 m with 60°: 1.155 m over 100 px; capitals 0.25 m ≈ 22 px high, three wide ones
    // about 70 px across, centred.
    int inside = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool inRect = x > 150 && x < 250 && y > 80 && y < 120;
            (inRect ? inside : outside) += dark(img, x, y);
        }
    EXPECT_GT(inside, 300) << "glyph pixels inside the text's rectangle";
    EXPECT_EQ(outside, 0);
    // Read left to right by the reader: Ж (left) has a vertical stroke in the middle, Я (right) ends in a stem.
    int leftHalf = 0, rightHalf = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 150; x < 250; ++x) (x < 200 ? leftHalf : rightHalf) += dark(img, x, y);
    EXPECT_GT(leftHalf, 100);
    EXPECT_GT(rightHalf, 100);

    // Seen from behind, the text is not drawn mirrored: it is not drawn at all.
    cam->transform().localPosition = {0, 0, 2};
    cam->transform().setLocalEulerAngles({0, 180, 0});
    ASSERT_TRUE(draw(img));
    int back = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) back += dark(img, x, y);
    EXPECT_EQ(back, 0);
}

TEST_F(Text3DDraw, ADamagedOverrideIsPassedOverForTheSystemsFace) {
    const std::string cut = rendertest::truncatedFace(false);
    if (cut.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const rendertest::ScopedEnv env{{"DRIFTGARAGE_FONT", cut}};
    platform::log().clear();
    text->text = "ЖЩЯ";
    text->characterSize = 0.25f;
    Image img;
    if (!draw(img)) GTEST_SKIP() << "no GL driver for off-screen drawing";
    int inside = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 150; x < 250; ++x) inside += dark(img, x, y);
    EXPECT_GT(inside, 300) << "the plate text is drawn";
    EXPECT_EQ(rendertest::skippedLines(cut), 1);
    std::remove(cut.c_str());
}

TEST_F(Text3DDraw, ATextWiderThanItsLimitIsDrawnSmallerToFit) {
    text->text = "AZ-77-ƏŞ-99-";  // twelve characters, well over 1 m wide at this size
    text->characterSize = 0.15f;
    auto darkColumns = [&](int& first, int& last) {
        Image img;
        if (!draw(img)) return false;
        first = 400, last = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (dark(img, x, y)) first = std::min(first, x), last = std::max(last, x);
        return true;
    };
    int first = 0, last = 0;
    if (!darkColumns(first, last)) GTEST_SKIP() << "no GL driver for off-screen drawing";
    // At 2 m with 60° the frame's 200 px rows span 2.31 m: 86.6 px a metre across as well.
    const float pxPerMetre = 86.6f;
    EXPECT_GT(static_cast<float>(last - first), 0.9f * pxPerMetre) << "unlimited, the text is wider than 0.9 m";
    text->maxWidth = 0.5f;
    ASSERT_TRUE(darkColumns(first, last));
    EXPECT_LE(static_cast<float>(last - first), 0.5f * pxPerMetre + 3) << "limited to 0.5 m";
    EXPECT_GT(static_cast<float>(last - first), 0.4f * pxPerMetre) << "and drawn at that width, not smaller";
    EXPECT_NEAR((first + last) / 2.0f, 200.0f, 4.0f) << "still centred";
}

}  // namespace

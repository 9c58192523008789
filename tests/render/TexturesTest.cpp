// The generated textures: their pixels are fixed (scenes and reviewed pictures rely on them), so a change of
// how they are made must leave every byte as it was, or change these hashes on purpose.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/CacheFile.hpp"
#include "platform/render/Textures.hpp"

namespace {

TEST(GeneratedTextures, EveryTextureKeepsItsPixels) {
    struct Case {
        const char* name;
        std::uint64_t hash;  ///< hashBytes of the RGBA bytes
    };
    const Case cases[] = {
        {"checker", 0x3079579370ade58cull}, {"asphalt", 0x21493d078cb0de4dull},  {"grass", 0xcc8e27370f264e72ull},
        {"dirt", 0xfdb6e7bf3ec6b549ull},    {"concrete", 0xdb7406590a3778c9ull}, {"bricks", 0xaefff31212fc0998ull},
        {"stripes", 0x92434d3207bbc4e5ull}, {"noise", 0xc8242dbb618abaf3ull},    {"tread", 0xf96c4595421fa061ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Image img;
        ASSERT_TRUE(platform::generateTexture(c.name, img));
        ASSERT_EQ(256, img.width);
        ASSERT_EQ(256, img.height);
        ASSERT_EQ(256u * 256u * 4u, img.rgba.size());
        EXPECT_EQ(c.hash, platform::hashBytes(img.rgba.data(), img.rgba.size()));
        // The process's shared copy, as the renderer asks for it, is the same picture.
        platform::Image shared;
        std::string tried;
        ASSERT_TRUE(platform::loadNamedImage(c.name, "", shared, tried));
        EXPECT_EQ(img.rgba, shared.rgba);
    }
}

TEST(GeneratedTextures, AnotherNameIsNoTexture) {
    for (const char* name : {"", "Asphalt", "asphalt.png", "brick"}) {
        platform::Image img;
        EXPECT_FALSE(platform::generateTexture(name, img)) << name;
        EXPECT_TRUE(img.rgba.empty()) << name;
    }
}

TEST(GeneratedTextures, EachMipLevelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        int width, height, channels;
        Bytes pixels, level;
    };
    const Case cases[] = {
        {"2x2 grey, mean rounded to nearest", 2, 2, 1, {0, 1, 1, 1}, {1}},
        {"2x2 grey, halves round up", 2, 2, 1, {0, 0, 1, 1}, {1}},
        {"channels kept apart", 2, 2, 2, {10, 200, 20, 200, 30, 0, 40, 0}, {25, 100}},
        {"4x2 gives 2x1", 4, 2, 1, {0, 0, 100, 100, 0, 0, 100, 100}, {0, 100}},
        {"odd width: the last column is left out (the level is 1 wide)", 3, 2, 1, {8, 8, 50, 8, 8, 50}, {8}},
        {"one row: halved along it only", 4, 1, 1, {0, 10, 20, 40}, {5, 30}},
        {"one pixel stays one pixel", 1, 1, 3, {7, 8, 9}, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.level, platform::halfSizeLevel(c.pixels.data(), c.width, c.height, c.channels));
    }
}

}  // namespace

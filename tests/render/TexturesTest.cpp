// The generated textures: their pixels are fixed (scenes and reviewed pictures rely on them), so a change of
// how they are made must leave every byte as it was, or change these hashes on purpose.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

}  // namespace

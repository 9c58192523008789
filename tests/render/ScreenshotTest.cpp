/*
 * Takes pictures with takeScreenshot and checks the PNG files they leave, by header bytes and by
 * decoding them again with stb_image. The fixture sets a red box before a camera with a blue
 * background, so a right picture has a red centre and a blue corner. Tests that need a drawn
 * picture skip when their first shot fails; after a first success a later failure is an error. The
 * failure cases check the return value, the log and that camera and active texture are put back.
 * encodePng is also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.hpp"
#include "platform/render/RenderTexture.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;
using rendertest::TestScene;

namespace {

std::vector<unsigned char> readAll(const std::string& path) {
    // A file that can't be opened gives an empty vector, not an error, so callers assert the size
    // before they index into the bytes.
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian(const unsigned char* p) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. The bytes 00 00 01 40 give 256 + 64 = 320.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool logHas(const std::string& needle) {
    for (const auto& l : platform::log().lines())
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

/// Screenshots in a headless run: no window and no RenderSystem, only the EGL off-screen context.
class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(s.startError(), "");
        cam = &s.camera("Main", {0, 0, -5}, 0, {0, 0, 1, 1});
        cam->object().setTag("MainCamera");
        s.box("Box", {}, {2, 2, 2}, "flatRed");
        rt = &s.add("Shot").addComponent<RenderTexture>();
        rt->width = 320;
        rt->height = 200;
        path = s.dir() + "/screenshot.png";
    }
    TestScene s;
    Camera* cam = nullptr;
    RenderTexture* rt = nullptr;
    std::string path;
};

TEST_F(Screenshot, WritesAValidPngOfTheTextureSizeWithTheCameraView) {
    if (!takeScreenshot(Camera::main(), path, rt)) GTEST_SKIP() << "no GL driver for off-screen drawing";
    const std::vector<unsigned char> bytes = readAll(path);
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. So the type is at 12, the width at 16 and the height at 20.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian(&bytes[16]), 320u);
    EXPECT_EQ(bigEndian(&bytes[20]), 200u);
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds; the offsets below count on
    // 4 bytes a pixel.
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 320);
    // Row 100, column 160 of 320 × 200: byte (32000 + 160) * 4 = 128640.
    const unsigned char* centre = px + (100 * 320 + 160) * 4;
    const unsigned char* corner = px + (3 * 320 + 3) * 4;
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 60);
    EXPECT_GT(corner[2], 200);  // the camera's blue background, not a blank picture
    stbi_image_free(px);
    EXPECT_EQ(cam->targetTexture, nullptr) << "the camera draws to the screen again";
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(Screenshot, SecondShotReplacesTheFile) {
    if (!takeScreenshot(cam, path, rt)) GTEST_SKIP() << "no GL driver for off-screen drawing";
    rt->width = 100;
    rt->height = 50;
    ASSERT_TRUE(takeScreenshot(cam, path, rt));
    const std::vector<unsigned char> bytes = readAll(path);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bigEndian(&bytes[16]), 100u);
    EXPECT_EQ(bigEndian(&bytes[20]), 50u);
}

TEST_F(Screenshot, UnwritableFileIsLoggedAndEverythingIsRestored) {
    // A texture other than rt and other than null, so that resetting to null instead of restoring
    // would show.
    RenderTexture& other = s.add("Other").addComponent<RenderTexture>();
    cam->targetTexture = &other;
    RenderTexture::setActive(&other);
    const std::string bad = s.dir() + "/no-such-folder/screenshot.png";
    EXPECT_FALSE(takeScreenshot(cam, bad, rt));
    EXPECT_EQ(cam->targetTexture, &other);
    EXPECT_EQ(RenderTexture::active(), &other);
    EXPECT_TRUE(logHas("no-such-folder")) << "the log names the file";
    EXPECT_FALSE(std::filesystem::exists(bad));
    // The active texture is static state that outlasts the test, while the texture belongs to this
    // test's scene.
    RenderTexture::setActive(nullptr);
}

TEST_F(Screenshot, WithoutATextureTheShotHasTheScreenSize) {
    if (!takeScreenshot(cam, path)) GTEST_SKIP() << "no GL driver for off-screen drawing";
    const std::vector<unsigned char> bytes = readAll(path);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bigEndian(&bytes[16]), 1280u);
    EXPECT_EQ(bigEndian(&bytes[20]), 720u);
}

TEST_F(Screenshot, NoCameraIsLoggedNotACrash) {
    EXPECT_FALSE(takeScreenshot(nullptr, path, rt));
    EXPECT_TRUE(logHas("no camera"));
}

TEST(PngEncoding, EmptyOrInconsistentImagesGiveNoBytes) {
    Image empty;
    EXPECT_TRUE(encodePng(empty).empty());
    Image wrong;
    wrong.width = 4;
    wrong.height = 4;
    // 4 × 4 RGBA needs 64 bytes; 10 don't match the stated size.
    wrong.rgba.resize(10);
    EXPECT_TRUE(encodePng(wrong).empty());
    Image ok;
    ok.width = 2;
    ok.height = 1;
    ok.rgba = {255, 0, 0, 255, 0, 255, 0, 255};
    const auto png = encodePng(ok);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 2);
    // Green of the second pixel: 4 bytes skip the first, 1 skips red.
    EXPECT_EQ(px[4 + 1], 255);
    stbi_image_free(px);
}

}  // namespace

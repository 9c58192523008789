// S saves the main camera's view, drawn into the scene's render texture, as screenshot.png in the current
// directory and logs "Screenshot saved."; a file that cannot be written is no success, and the camera's target
// and the active render texture are restored either way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "driving/screenshot.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/ui/Input.hpp"
#include "tests/driving/WorldTestSupport.hpp"

namespace fs = std::filesystem;

namespace {

class ScreenshotKey : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        m_oldDir = fs::current_path();
        m_cwd = testkit::scratchDir("dg-shot");
        fs::current_path(m_cwd);
        run("shot", R"(scene: shot
objects:
  - { name: Off, tag: MainCamera, components: [{ type: Camera, enabled: false }] }
  - { name: Eye, tag: MainCamera, transform: { position: [0, 1, -5] }, components: [{ type: Camera }] }
  - { name: Box, components: [{ type: Mesh, shape: box, size: [1, 1, 1] }, { type: Renderer, material: hardLook }] }
  - name: Shooter
    components:
      - { type: RenderTexture, width: 96, height: 48 }
      - { type: screenshot, renderTexture: /Shooter }
)");
        frames(1);
    }
    void TearDown() override {
        platform::input().reset();
        fs::current_path(m_oldDir);
        std::error_code ec;
        fs::remove_all(m_cwd, ec);
        WorldTest::TearDown();
    }
    void pressS() {
        ui().queue([] { platform::input().keyDown(platform::Key::S); });
        frames(1);
        platform::input().keyUp(platform::Key::S);
    }
    /// Width and height from a PNG file's header, or {0, 0}.
    static std::pair<int, int> pngSize(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::vector<unsigned char> h(24);
        if (!f.read(reinterpret_cast<char*>(h.data()), 24)) return {0, 0};
        if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
        auto be = [&](int i) { return h[i] << 24 | h[i + 1] << 16 | h[i + 2] << 8 | h[i + 3]; };
        return {be(16), be(20)};
    }
    platform::Camera& eye() { return get<platform::Camera>("/Eye"); }

    fs::path m_oldDir;
    std::string m_cwd;
};

TEST_F(ScreenshotKey, KeySWritesThePictureAtTheTexturesSizeAndEachPressOverwritesIt) {
    EXPECT_FALSE(fs::exists("screenshot.png"));
    frames(3);  // no key, no picture
    EXPECT_FALSE(fs::exists("screenshot.png"));
    pressS();
    ASSERT_TRUE(fs::exists("screenshot.png"));
    EXPECT_EQ(pngSize("screenshot.png"), (std::pair{96, 48}));
    EXPECT_EQ(logged("Screenshot saved."), 1);
    EXPECT_EQ(eye().targetTexture, nullptr);
    EXPECT_EQ(platform::RenderTexture::active(), nullptr);

    fs::resize_file("screenshot.png", 3);  // a stale, broken file of the same name
    pressS();
    EXPECT_EQ(pngSize("screenshot.png"), (std::pair{96, 48}));
    EXPECT_EQ(logged("Screenshot saved."), 2);
}

TEST_F(ScreenshotKey, AFileThatCannotBeWrittenIsNotReportedSavedAndRestoresTheTargets) {
    fs::create_directory("screenshot.png");  // a directory in the way: the write fails
    platform::RenderTexture& other = get<platform::RenderTexture>("/Shooter");
    platform::RenderTexture::setActive(&other);
    pressS();
    EXPECT_EQ(logged("Screenshot saved."), 0);
    EXPECT_EQ(eye().targetTexture, nullptr);
    EXPECT_EQ(platform::RenderTexture::active(), &other);
    platform::RenderTexture::setActive(nullptr);
    EXPECT_TRUE(fs::is_directory("screenshot.png"));
}

TEST_F(ScreenshotKey, WithoutAnEnabledMainCameraNothingIsWritten) {
    eye().enabled = false;
    pressS();
    EXPECT_FALSE(fs::exists("screenshot.png"));
    EXPECT_EQ(logged("Screenshot saved."), 0);
}

}  // namespace

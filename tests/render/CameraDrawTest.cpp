#include <gtest/gtest.h>

#include "platform/render/Environment.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/RenderSystem.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;
using rendertest::TestScene;

namespace {

/// A scene and an off-screen frame of 320 × 180 px that draws it.
class CameraDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(s.startError(), "");
        WindowOptions o;
        o.offscreen = true;
        o.width = 320;
        o.height = 180;
        rs = std::make_unique<RenderSystem>(o);
        const std::string err = rs->open();
        if (!err.empty()) GTEST_SKIP() << "no GL driver: " << err;
        s.engine().addSystem(rs.get());
    }
    Image frame(const std::string& keep = {}) {
        s.engine().runFrame(1.0f / 60.0f);
        Image img;
        EXPECT_TRUE(rs->readFrame(img));
        if (!keep.empty()) rendertest::keepPicture(img, keep);
        return img;
    }
    static bool isRed(const std::uint8_t* p) { return p[0] > 140 && p[1] < 70 && p[2] < 70; }
    static int countRed(const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += isRed(img.at(x, y));
        return n;
    }

    std::unique_ptr<RenderSystem> rs;  // outlives the engine, which calls it while unloading
    TestScene s;
};

TEST_F(CameraDraw, RedBoxInViewShowsRedPixelsWhereItStands) {
    s.camera("Cam", {0, 0, -6}, 0, {0.1f, 0.1f, 0.1f, 1});
    s.box("Box", {1.5f, 0, 0}, {1, 1, 1}, "red");  // right of the view's centre
    const Image img = frame("red_box");
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 180);
    // +x is to the camera's right: the box covers the right of centre, the left half stays background.
    int right = 0, left = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) (x > 160 ? right : left) += isRed(img.at(x, y));
    EXPECT_GT(right, 500);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(isRed(img.at(160 + 50, 90)));  // tan(30°)·6 m ≈ 3.46 m is half the height: 1.5 m ≈ 39 px
    EXPECT_FALSE(isRed(img.at(5, 5)));
}

TEST_F(CameraDraw, BoxSeenFromEachSideIsDrawn) {
    // Every face winds to the outside: seen from any of the six directions, the box shows.
    struct Case {
        Vec3 position, euler;
    } cases[] = {
        {{0, 0, -5}, {0, 0, 0}},  {{0, 0, 5}, {0, 180, 0}}, {{5, 0, 0}, {0, -90, 0}},
        {{-5, 0, 0}, {0, 90, 0}}, {{0, 5, 0}, {90, 0, 0}},  {{0, -5, 0}, {-90, 0, 0}},
    };
    s.box("Box", {}, {1, 1, 1}, "flatRed");
    Camera& cam = s.camera("Cam", {}, 0);
    for (const Case& c : cases) {
        cam.transform().localPosition = c.position;
        cam.transform().setLocalEulerAngles(c.euler);
        EXPECT_GT(countRed(frame()), 300) << "camera at " << c.position.x << "," << c.position.y << "," << c.position.z;
    }
}

TEST_F(CameraDraw, DisabledCameraDrawsNothing) {
    Camera& cam = s.camera("Cam", {0, 0, -6}, 0, {0.2f, 0.6f, 0.9f, 1});
    s.box("Box", {}, {2, 2, 2}, "flatRed");
    cam.enabled = false;
    Image img = frame("disabled_camera");
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const std::uint8_t* p = img.at(x, y);
            ASSERT_EQ(p[0] + p[1] + p[2], 0) << "at " << x << "," << y;
        }
    // The same camera's object inactive draws nothing either; enabled again, it draws.
    cam.enabled = true;
    cam.object().setActive(false);
    EXPECT_EQ(countRed(frame()), 0);
    cam.object().setActive(true);
    EXPECT_GT(countRed(frame()), 1000);
}

TEST_F(CameraDraw, CamerasDrawInDepthOrder) {
    // A full-screen green camera and a blue one on the left half: whichever has the higher depth draws last.
    struct Case {
        float greenDepth, blueDepth;
        bool leftIsBlue;
    } cases[] = {
        {0, 1, true},    // blue last: the left half is blue
        {1, 0, false},   // green last: green covers it all
        {-5, -2, true},  // depths may be negative
    };
    Camera& green = s.camera("Green", {0, 0, -6}, 0, {0, 1, 0, 1});
    Camera& blue = s.camera("Blue", {0, 0, -6}, 0, {0, 0, 1, 1});
    blue.viewportWidth = 0.5f;
    for (const Case& c : cases) {
        green.depth = c.greenDepth;
        blue.depth = c.blueDepth;
        const Image img = frame();
        const std::uint8_t* left = img.at(40, 90);
        const std::uint8_t* right = img.at(280, 90);
        EXPECT_EQ(left[2] > 200, c.leftIsBlue) << c.greenDepth << " vs " << c.blueDepth;
        EXPECT_EQ(left[1] > 200, !c.leftIsBlue);
        EXPECT_GT(right[1], 200);
    }
}

TEST_F(CameraDraw, DepthClearKeepsTheEarlierCameraPicture) {
    // A second camera that clears depth only draws its box over the first camera's background.
    s.camera("Back", {0, 0, -6}, 0, {0, 1, 0, 1});
    Camera& front = s.camera("Front", {0, 0, -6}, 1);
    front.clearFlags = "depth";
    s.box("Box", {}, {1, 1, 1}, "flatRed");
    const Image img = frame();
    EXPECT_TRUE(isRed(img.at(160, 90)));
    EXPECT_GT(img.at(10, 10)[1], 200);
}

TEST_F(CameraDraw, SkyClearDrawsTheGradientOfTheEnvironment) {
    Camera& cam = s.camera("Cam", {0, 0, 0}, 0);
    cam.clearFlags = "sky";
    Environment& env = s.add("Env").addComponent<Environment>();
    env.skyTop = {0, 0, 1, 1};
    env.skyHorizon = {1, 1, 1, 1};
    env.sunIntensity = 0;
    cam.transform().setLocalEulerAngles({-60, 0, 0});  // looking up
    const Image up = frame("sky_up");
    const std::uint8_t* p = up.at(160, 20);
    EXPECT_GT(p[2], p[0] + 60) << "the sky is bluer towards the top";
    cam.transform().setLocalEulerAngles({0, 0, 0});
    const Image level = frame();
    const std::uint8_t* h = level.at(160, 92);
    EXPECT_GT(h[0], 200) << "near white at the horizon";
}

TEST_F(CameraDraw, QualityLevelsChangeThePictureAtOnce) {
    // A box on a ground plane with the sun to the left: shadows (levels 1 and 2) darken the ground to its right.
    Camera& cam = s.camera("Cam", {0, 6, -10}, 0);
    cam.transform().setLocalEulerAngles({30, 0, 0});
    Environment& env = s.add("Env").addComponent<Environment>();
    env.sunEuler = {35, 90, 0};  // light travels along +x and down
    env.fog = false;
    s.box("Box", {0, 1, 0}, {2, 2, 2}, "grey");
    Object& ground = s.add("Ground");
    Mesh& plane = ground.addComponent<Mesh>();
    plane.shape = MeshShape::Plane;
    plane.size = {40, 0, 40};
    ground.addComponent<Renderer>().setSharedMaterial(s.engine().assets().find<Material>("white"));

    auto shadowDarkness = [&](int level, const std::string& keep) {
        setQualityLevel(level);
        const Image img = frame(keep);
        // Ground 2.4 m right of the box's centre (in its shadow) against ground 2.4 m left of it (in the sun).
        const std::uint8_t* shaded = img.at(160 + 32, 93);
        const std::uint8_t* lit = img.at(160 - 32, 93);
        return static_cast<int>(lit[0]) - static_cast<int>(shaded[0]);
    };
    EXPECT_LT(shadowDarkness(0, "quality0"), 10) << "no shadows at low quality";
    EXPECT_GT(shadowDarkness(1, "quality1"), 40) << "a shadow at medium quality";
    EXPECT_GT(shadowDarkness(2, "quality2"), 40) << "and at high quality";
    EXPECT_LT(shadowDarkness(0, ""), 10) << "back to low at once";
}

TEST_F(CameraDraw, HighQualitySmoothsSlantedEdges) {
    // A red box turned 20° about the view axis on black: its edges are stairs of whole pixels without
    // smoothing; at quality 2 the pixels along them take shades between the face and the background.
    s.camera("Cam", {0, 0, -6}, 0, {0, 0, 0, 1});
    s.box("Box", {0, 0, 0}, {2, 2, 2}, "red").transform().setLocalEulerAngles({0, 0, 20});
    auto edgeShades = [&](int level) {
        setQualityLevel(level);
        const Image img = frame("edges_quality" + std::to_string(level));
        const int face = img.at(160, 90)[0];
        EXPECT_GT(face, 100) << "the box's face, quality " << level;
        int between = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const int r = img.at(x, y)[0];
                between += r > face / 4 && r < face * 3 / 4;
            }
        return between;
    };
    const int stepped = edgeShades(1);
    const int smoothed = edgeShades(2);
    EXPECT_LT(stepped, 20) << "medium quality draws hard edges";
    EXPECT_GT(smoothed, 100) << "high quality blends the pixels along the box's four edges (about 200 px)";
}

TEST_F(CameraDraw, CameraIntoRenderTextureLeavesTheScreenAlone) {
    Camera& cam = s.camera("Cam", {0, 0, -6}, 0, {0, 0, 1, 1});
    RenderTexture& rt = s.add("Target").addComponent<RenderTexture>();
    rt.width = 64;
    rt.height = 32;
    cam.targetTexture = &rt;
    s.box("Box", {}, {2, 2, 2}, "flatRed");
    const Image screen = frame();
    EXPECT_EQ(countRed(screen), 0);
    RenderTexture::setActive(&rt);
    Image pic;
    std::string err;
    ASSERT_TRUE(readPixels(pic, 0, 0, 64, 32, err)) << err;
    RenderTexture::setActive(nullptr);
    EXPECT_EQ(pic.width, 64);
    EXPECT_TRUE(isRed(pic.at(32, 16)));
    EXPECT_GT(pic.at(2, 2)[2], 200);
}

TEST_F(CameraDraw, ThousandInstancesAreFewDrawCalls) {
    s.camera("Cam", {0, 10, -40}, 0);
    for (int i = 0; i < 1000; ++i)
        s.box("B" + std::to_string(i), {static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40)},
              {0.5f, 0.5f, 0.5f}, i % 2 ? "red" : "blue");
    frame();
    EXPECT_LE(rs->stats().drawCalls, 12) << "boxes of one material share an instanced draw";
    EXPECT_GE(rs->stats().triangles, 1000 * 12 / 2);
}

}  // namespace

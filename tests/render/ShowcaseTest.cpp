/*
 * Draws the showcase scene off-screen through the engine, the widgets and the renderer, and judges
 * the frames by their pixel colours. SetUp starts the engine, opens the renderer and only then
 * hands both systems to the engine. Each test changes the scene or the quality first and then
 * calls frame(), which runs one step and reads the picture back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;

namespace {

/// The showcase scene file (tests/render/scenes) drawn at the game's window size. With $DG_SHOWCASE_DIR set it
/// also writes the documentation pictures there.
class Showcase : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registrations come before start(), after which the scene can already be searched.
        registerUi();
        registerRender();
        engine = std::make_unique<Engine>(EngineOptions{DG_TEST_SCENES, {"showcase"}, 1});
        ASSERT_EQ(engine->start(), "");
        WindowOptions o;
        o.offscreen = true;
        o.ui = &ui;
        rs = std::make_unique<RenderSystem>(o);
        if (std::string err = rs->open(); !err.empty()) GTEST_SKIP() << "no GL driver: " << err;
        engine->addSystem(&ui);
        engine->addSystem(rs.get());
    }
    // The engine was given plain pointers to ui and rs, so it goes while both still exist.
    void TearDown() override { engine.reset(); }
    Image frame(const char* picture) {
        engine->runFrame(1.0f / 60.0f);
        Image img;
        // EXPECT, because gtest's ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(rs->readFrame(img));
        if (const char* dir = std::getenv("DG_SHOWCASE_DIR"); dir && *dir) {
            std::string err;
            writeFileBytes(std::string(dir) + "/" + picture + ".png", encodePng(img), err);
        }
        return img;
    }
    static int count(const Image& img, bool (*pred)(const std::uint8_t*)) {
        int n = 0;
        // Samples every second column and row, so one hit stands for about four pixels: 1280 × 720
        // gives 230400 samples, and a limit of 2000 means some 8000 pixels.
        for (int y = 0; y < img.height; y += 2)
            for (int x = 0; x < img.width; x += 2) n += pred(img.at(x, y));
        return n;
    }

    UiSystem ui;
    std::unique_ptr<RenderSystem> rs;
    std::unique_ptr<Engine> engine;
};

TEST_F(Showcase, SceneFileDrawsTheCarTheSkyAndTheWidgetsAtEveryQuality) {
    for (int level : {0, 1, 2}) {
        setQualityLevel(level);
        const std::string name = "garage_quality" + std::to_string(level);
        const Image img = frame(name.c_str());
        EXPECT_EQ(img.width, 1280);
        EXPECT_GT(count(img, [](const std::uint8_t* p) { return p[0] > 120 && p[1] < 50 && p[2] < 50; }), 2000)
            << "red paint at quality " << level;
        // Blue must lead red by more than 30, which keeps greys and white out: 200, 200, 200
        // fails.
        EXPECT_GT(count(img, [](const std::uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 30; }), 5000) << "blue sky";
        // The green range parts amber from the red paint (below 50) and from white.
        EXPECT_GT(count(img, [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 60; }),
                  1000)
            << "the amber Play button";
    }
}

TEST_F(Showcase, DrivingControlsReplaceTheGarageWidgets) {
    engine->scene()->findByPath("/Canvas/Garage")->setActive(false);
    engine->scene()->findByPath("/Canvas/Drive")->setActive(true);
    Object* cam = engine->scene()->find("MainCamera");
    cam->transform().localPosition = {0, 2.2f, -7.5f};
    cam->transform().setLocalEulerAngles({9, 0, 0});
    // Set here because the quality level is not part of the fixture's engine.
    setQualityLevel(2);
    const Image img = frame("drive_controls");
    // The wheel's ring (dark, bottom left) and the pedals (bottom right) are drawn over the road.
    const std::uint8_t* ring = img.at(40 + 20, 720 - 33 - 127);
    // The bytes add up as int, so nothing wraps; a sum below 270 is a mean below 90.
    EXPECT_LT(ring[0] + ring[1] + ring[2], 3 * 90);
}

}  // namespace

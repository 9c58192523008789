#include <gtest/gtest.h>

#include "platform/render/Environment.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;
using rendertest::TestScene;

namespace {

// A phone build draws through OpenGL ES 3.0: the same renderer and widgets on an ES context must compile their
// shaders and draw the same picture elements: lit meshes, shadows and edge smoothing, 3D text and widgets.
TEST(EsContext, DrawsMeshesShadowsTextAndWidgetsAtEveryQuality) {
    // The systems outlive the engine, which calls them while unloading.
    UiSystem ui;
    std::unique_ptr<RenderSystem> rs;
    TestScene s;
    ASSERT_EQ(s.startError(), "");
    WindowOptions o;
    o.offscreen = true;
    o.gles = true;
    o.width = 320;
    o.height = 180;
    o.ui = &ui;
    rs = std::make_unique<RenderSystem>(o);
    if (const std::string err = rs->open(); !err.empty()) GTEST_SKIP() << "no GL ES driver: " << err;
    s.engine().addSystem(&ui);
    s.engine().addSystem(rs.get());

    // The shadow scene of the desktop drawing tests, plus a red box, a plate text and a button.
    Camera& cam = s.camera("Cam", {0, 6, -10}, 0);
    cam.transform().setLocalEulerAngles({30, 0, 0});
    Environment& env = s.add("Env").addComponent<Environment>();
    env.sunEuler = {35, 90, 0};
    env.fog = false;
    s.box("Box", {0, 1, 0}, {2, 2, 2}, "grey");
    s.box("Red", {-3.0f, 0.5f, -4.0f}, {1, 1, 1}, "red");  // in front, clear of the shadow probes
    Object& ground = s.add("Ground");
    Mesh& plane = ground.addComponent<Mesh>();
    plane.shape = MeshShape::Plane;
    plane.size = {40, 0, 40};
    ground.addComponent<Renderer>().setSharedMaterial(s.engine().assets().find<Material>("white"));
    Object& sign = s.add("Sign", {0, 3, 0}, {30, 180, 0});
    Text3D& text = sign.addComponent<Text3D>();
    text.text = "ЖЩЯ";
    text.characterSize = 0.8f;
    text.color = Color::black();
    Button& b = s.add("Button").addComponent<Button>();
    b.x = 0, b.y = 900, b.width = 600, b.height = 180;
    b.text = "Play";

    for (int level : {0, 1, 2}) {
        setQualityLevel(level);
        s.engine().runFrame(1.0f / 60.0f);
        Image img;
        ASSERT_TRUE(rs->readFrame(img));
        rendertest::keepPicture(img, "es_quality" + std::to_string(level));
        ASSERT_EQ(img.width, 320);
        int red = 0, darkInSign = 0, amber = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.at(x, y);
                red += p[0] > 140 && p[1] < 70 && p[2] < 70;
                darkInSign += y < 60 && x > 120 && x < 200 && p[0] < 60;
                amber += y > 150 && x < 100 && p[0] > 200 && p[1] > 90 && p[1] < 190 && p[2] < 80;
            }
        EXPECT_GT(red, 100) << "the red box, quality " << level;
        EXPECT_GT(darkInSign, 40) << "the Cyrillic glyphs, quality " << level;
        EXPECT_GT(amber, 200) << "the button, quality " << level;
        const int shade = static_cast<int>(img.at(160 - 32, 93)[0]) - static_cast<int>(img.at(160 + 32, 93)[0]);
        if (level == 0) EXPECT_LT(shade, 10) << "no shadows at low quality";
        else EXPECT_GT(shade, 40) << "the box's shadow, quality " << level;
    }
}

}  // namespace

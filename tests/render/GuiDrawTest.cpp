#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/OnScreenControls.hpp"
#include "platform/ui/PointerMap.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/render/FontFixture.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;
using rendertest::TestScene;

namespace {

/// Counts its presses; a button binds to it.
class Counter final : public Behaviour {
public:
    int clicks = 0;
    void click() { ++clicks; }
    static void describe(Describer<Counter>& d) { d.op("click", &Counter::click); }
};

/// A tester's figures, as immediate-mode labels of each GUI pass.
class Figures final : public Behaviour {
public:
    void onGui() override { guiLabel(0, 0, 1920, 200, "Mass: 1060", 80); }
    static void describe(Describer<Figures>&) {}
};

/// Two lines of figures, the first much shorter than the second.
class TwoLines final : public Behaviour {
public:
    void onGui() override {
        guiLabel(0, 0, 1920, 100, "Mass: 1060", 80);
        guiLabel(0, 100, 1920, 100, "Center: (0.00, 0.25, 0.05)", 80);
    }
    static void describe(Describer<TwoLines>&) {}
};

/// Widgets drawn over a dark frame of 960 × 540 px (half the reference size), with a pointer the test moves.
class GuiDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::instance().add<Counter>("Counter");
        Registry::instance().add<Figures>("Figures");
        Registry::instance().add<TwoLines>("TwoLines");
        ASSERT_EQ(s.startError(), "");
        WindowOptions o;
        o.offscreen = true;
        o.width = 960;
        o.height = 540;
        o.ui = &ui;
        rs = std::make_unique<RenderSystem>(o);
        const std::string err = rs->open();
        if (!err.empty()) GTEST_SKIP() << "no GL driver: " << err;
        s.engine().addSystem(&ui);
        s.engine().addSystem(rs.get());
        cam = &s.camera("Cam", {0, 0, -5}, 0, {0.05f, 0.05f, 0.05f, 1});
    }
    Image frame(const std::string& keep = {}) {
        s.engine().runFrame(1.0f / 60.0f);
        Image img;
        EXPECT_TRUE(rs->readFrame(img));
        if (!keep.empty()) rendertest::keepPicture(img, keep);
        return img;
    }
    Button& button(const std::string& name, float x, float y, const std::string& text) {
        Button& b = s.add(name).addComponent<Button>();
        b.x = x, b.y = y, b.width = 400, b.height = 140;
        b.text = text;
        b.fontSize = 48;
        return b;
    }
    static bool amber(const std::uint8_t* p) { return p[0] > 200 && p[1] > 90 && p[1] < 190 && p[2] < 80; }

    // The systems outlive the engine, which calls them while unloading.
    UiSystem ui;
    std::unique_ptr<RenderSystem> rs;
    TestScene s;
    Camera* cam = nullptr;
};

TEST_F(GuiDraw, ButtonsAreDrawnScaledAndGreyedWhenNotInteractable) {
    Button& on = button("On", 100, 100, "Play");
    Button& off = button("Off", 100, 400, "Купить");
    off.interactable = false;
    (void)on;
    const Image img = frame("gui_buttons");
    // Reference (100..500, 100..240) is (50..250, 50..120) in a 960 × 540 frame: amber fill in the corner area.
    EXPECT_TRUE(amber(img.at(70, 62)));
    EXPECT_FALSE(amber(img.at(70, 212))) << "the disabled button is grey";
    const std::uint8_t* grey = img.at(70, 212);
    EXPECT_LT(std::abs(grey[0] - grey[2]), 30);
    EXPECT_GT(grey[0], 40);
    EXPECT_FALSE(amber(img.at(300, 62))) << "nothing beyond the button's right edge";
}

/// The widgets with a bold face cut short set as the override: the renderer is made with it in force.
class GuiDrawBadFont : public GuiDraw {
protected:
    void SetUp() override {
        cut = rendertest::truncatedFace(true);
        if (cut.empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
        env.emplace(std::initializer_list<std::pair<const char*, std::string>>{{"DRIFTGARAGE_FONT_BOLD", cut}});
        platform::log().clear();
        GuiDraw::SetUp();
    }
    void TearDown() override {
        if (!cut.empty()) std::remove(cut.c_str());
    }
    std::string cut;
    std::optional<rendertest::ScopedEnv> env;
};

TEST_F(GuiDrawBadFont, ADamagedOverrideIsPassedOverForTheSystemsFace) {
    Label& l = s.add("L").addComponent<Label>();
    l.x = 0, l.y = 0, l.width = 1920, l.height = 200;
    l.text = "Управление";
    l.fontSize = 80;
    const Image img = frame();
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 960; ++x) lit += img.at(x, y)[0] > 180;
    EXPECT_GT(lit, 1500) << "drawn in a face with Cyrillic, not the widget library's own";
    EXPECT_EQ(rendertest::skippedLines(cut), 1);
}

TEST_F(GuiDraw, LabelsShowCyrillicAndAzerbaijaniLetters) {
    for (const char* text : {"Управление", "İdarəetmə"}) {
        Label& l = s.add(std::string("L") + text).addComponent<Label>();
        l.x = 0, l.y = 0, l.width = 1920, l.height = 200;
        l.text = text;
        l.fontSize = 80;
        const Image img = frame(std::string("gui_label_") + (text[0] == 'I' ? "az" : "ru"));
        int lit = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 960; ++x) lit += img.at(x, y)[0] > 180;
        // Missing glyphs would show as a few '?' or nothing; a whole word is thousands of pixels.
        EXPECT_GT(lit, 1500) << text;
        l.object().setActive(false);
    }
}

TEST_F(GuiDraw, ImmediateLabelsAreCoveredByAPanel) {
    s.add("Tester").addComponent<Figures>();
    const auto lit = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 960; ++x) n += img.at(x, y)[0] > 180;
        return n;
    };
    EXPECT_GT(lit(frame()), 1500) << "the figures are drawn where nothing covers them";
    Panel& menu = s.add("Menu").addComponent<Panel>();
    menu.width = 1920, menu.height = 1080;
    menu.color = {0.1f, 0.1f, 0.12f, 1};
    EXPECT_EQ(lit(frame("gui_label_under_panel")), 0) << "an opaque menu hides the figures";
}

TEST_F(GuiDraw, ImmediateLabelsReadOverABrightViewOnOnePlate) {
    cam->backgroundColor = {0.85f, 0.85f, 0.85f, 1};
    s.add("Tester").addComponent<TwoLines>();
    const Image img = frame("gui_label_plate");
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 960; ++x) lit += img.at(x, y)[0] > 235;
    EXPECT_GT(lit, 1500) << "white figures stand out from a light grey view";
    // The lines share a plate as wide as the longer one: dark past the first line's end and between the lines.
    EXPECT_LT(img.at(350, 22)[0], 150) << "beside the short first line";
    EXPECT_LT(img.at(420, 48)[0], 150) << "where the lines meet";
    EXPECT_GT(img.at(900, 22)[0], 200) << "the view beyond the plate";
    EXPECT_GT(img.at(20, 120)[0], 200) << "the view below the plate";
}

TEST_F(GuiDraw, PointerDownAndUpOnAButtonRunItsBindingInTheInputPhase) {
    Object& holder = s.add("Holder");
    Counter& counter = holder.addComponent<Counter>();
    Button& b = button("Go", 100, 100, "Go");
    Binding bind;
    bind.target = &holder;
    bind.className = "Counter";
    bind.op = "click";
    bind.component = &counter;
    bind.opInfo = Registry::instance().find("Counter")->op("click");
    b.onClick.push_back(bind);

    rs->setPointer(150, 80, false);
    frame();
    rs->setPointer(150, 80, true);
    frame();  // the GUI pass sees the press and queues it
    frame();  // the input phase runs it
    EXPECT_TRUE(b.pressed);
    EXPECT_EQ(counter.clicks, 0);
    rs->setPointer(150, 80, false);
    frame();
    frame();
    EXPECT_FALSE(b.pressed);
    EXPECT_EQ(counter.clicks, 1);

    // Released outside: no click.
    rs->setPointer(150, 80, true);
    frame();
    frame();
    rs->setPointer(700, 400, true);
    frame();
    rs->setPointer(700, 400, false);
    frame();
    frame();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(b.pressed);
}

TEST_F(GuiDraw, AVisiblePanelOverAButtonTakesThePointer) {
    Object& holder = s.add("Holder");
    Counter& counter = holder.addComponent<Counter>();
    Button& b = button("Under", 100, 100, "Under");
    Binding bind{&holder, "Counter", "click", {}, &counter, Registry::instance().find("Counter")->op("click")};
    b.onClick.push_back(bind);
    Panel& overlay = s.add("Overlay").addComponent<Panel>();
    overlay.width = 1920, overlay.height = 1080;
    overlay.color = {0, 0, 0, 0.8f};
    for (bool down : {false, true, true, false, false}) {
        rs->setPointer(150, 80, down);
        frame();
    }
    EXPECT_EQ(counter.clicks, 0);
    overlay.object().setActive(false);
    for (bool down : {false, true, true, false, false}) {
        rs->setPointer(150, 80, down);
        frame();
    }
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(GuiDraw, DraggingTheOnScreenWheelSteers) {
    input().reset();
    SteeringWheel& w = s.add("Wheel").addComponent<SteeringWheel>();
    w.x = 100, w.y = 600, w.width = 400, w.height = 400;  // centre (300, 800) ref = (150, 400) px
    rs->setPointer(150, 310, true);                       // top of the wheel
    frame();
    rs->setPointer(240, 400, true);  // dragged round to the right side: a quarter turn clockwise
    frame("gui_wheel");
    EXPECT_NEAR(w.angle(), 90.0f, 2.0f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(input().axis("Horizontal"), 0.4f);
    rs->setPointer(240, 400, false);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(w.angle(), 0.0f);
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
}

// A phone in landscape: 844 × 390 window units at a pixel ratio of 1, 2 or 3. The window reports the mouse in
// window units and a finger as shares of the window; both must land on the widget under them in drawable pixels.
class GuiDrawAtRatio : public GuiDraw, public ::testing::WithParamInterface<int> {};

TEST_P(GuiDrawAtRatio, MouseAndFingerEventsLandOnTheirWidgets) {
    const int ratio = GetParam();
    PointerMap map;
    map.windowWidth = 844, map.windowHeight = 390;
    map.drawableWidth = 844 * ratio, map.drawableHeight = 390 * ratio;
    rs->resize(map.drawableWidth, map.drawableHeight);

    Object& holder = s.add("Holder");
    Counter& counter = holder.addComponent<Counter>();
    Button& play = button("Play", -60, -60, "PLAY");  // where the garage's PLAY sits
    play.anchor = "bottom-right";
    play.width = 360;
    Binding bind;
    bind.target = &holder;
    bind.className = "Counter";
    bind.op = "click";
    bind.component = &counter;
    bind.opInfo = Registry::instance().find("Counter")->op("click");
    play.onClick.push_back(bind);
    Pedal& gas = s.add("Gas").addComponent<Pedal>();
    gas.anchor = "bottom-left";
    gas.x = 20, gas.y = -10, gas.width = 170, gas.height = 300;
    input().reset();
    frame();  // lays the widgets out on this canvas

    // A widget's centre in window units, where a player's tap on it is reported.
    const float scale = std::min(map.drawableWidth / 1920.0f, map.drawableHeight / 1080.0f);
    auto centreInUnits = [&](const Widget& w, float& ux, float& uy) {
        float x, y, wd, ht;
        w.screenRect(x, y, wd, ht);
        ux = (x + wd / 2) * scale / static_cast<float>(ratio);
        uy = (y + ht / 2) * scale / static_cast<float>(ratio);
    };
    float ux, uy, px, py;
    centreInUnits(play, ux, uy);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = static_cast<Sint32>(ux), click.button.y = static_cast<Sint32>(uy);
    ASSERT_TRUE(map.eventToDrawable(click, px, py));
    rs->setPointer(px, py, true);
    frame();
    frame();
    rs->setPointer(px, py, false);
    frame();
    frame();
    EXPECT_EQ(counter.clicks, 1) << "a click on PLAY at ratio " << ratio;

    centreInUnits(gas, ux, uy);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = ux / 844.0f, finger.tfinger.y = uy / 390.0f;
    ASSERT_TRUE(map.eventToDrawable(finger, px, py));
    rs->setPointer(px, py, true);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(gas.held()) << "a finger on the pedal at ratio " << ratio;
    EXPECT_GT(input().axis("Vertical"), 0.4f);
    rs->setPointer(px, py, false);
    frame();
    EXPECT_FALSE(gas.held());
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, GuiDrawAtRatio, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return "Ratio" + std::to_string(i.param); });

}  // namespace

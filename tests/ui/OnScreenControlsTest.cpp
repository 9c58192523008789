#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/OnScreenControls.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

using namespace platform;

namespace {

/// Counts pedal presses and releases through bindings, and the hand brake's.
class PedalWatcher final : public Behaviour {
public:
    int presses = 0, releases = 0;
    int brakes = 0, brakeReleases = 0;
    void down() { ++presses; }
    void up() { ++releases; }
    void brake() { ++brakes; }
    void stopBrake() { ++brakeReleases; }
    static void describe(Describer<PedalWatcher>& d) {
        d.op("down", &PedalWatcher::down).op("up", &PedalWatcher::up);
        d.op("brake", &PedalWatcher::brake).op("stopBrake", &PedalWatcher::stopBrake);
    }
};

/// A headless engine (no window, no GL) on a scene with the three kinds of control, written as a scene file.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        registerUi();
        registerRender();
        Registry::instance().add<PedalWatcher>("PedalWatcher");
        input().reset();
        Widget::setCanvasSize(1920, 1080);
        dir = (std::filesystem::temp_directory_path() / ("dg-ui-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/materials.yaml") << "materials: { grey: { color: [0.5, 0.5, 0.5, 1] } }\n";
        std::ofstream(dir + "/drive.yaml") << R"(scene: drive
objects:
  - name: Lights
    components: [ { type: PedalWatcher } ]
  - name: Canvas
    components: [ { type: Panel, width: 1920, height: 1080, color: [0, 0, 0, 0] } ]
    children:
      - name: Wheel
        components:
          - { type: SteeringWheel, anchor: bottom-left, x: 60, y: -60, width: 400, height: 400, maxAngleDegrees: 180 }
      - name: Left
        components: [ { type: ArrowButton, direction: left, anchor: bottom-left, x: 60, y: -60, width: 200, height: 200 } ]
      - name: Right
        components: [ { type: ArrowButton, direction: right, anchor: bottom-left, x: 300, y: -60, width: 200, height: 200 } ]
      - name: Gas
        components:
          - type: Pedal
            kind: accelerate
            anchor: bottom-right
            x: -60
            y: -60
            width: 180
            height: 300
            onPress: [ { target: /Lights, call: PedalWatcher.down } ]
            onRelease: [ { target: /Lights, call: PedalWatcher.up } ]
      - name: Reverse
        components: [ { type: Pedal, kind: reverse, anchor: bottom-right, x: -280, y: -60, width: 180, height: 220 } ]
      - name: Brake
        components:
          - type: Button
            hold: true
            anchor: bottom-right
            x: -470
            y: -60
            width: 190
            height: 190
            onPress: [ { target: /Lights, call: PedalWatcher.brake } ]
            onRelease: [ { target: /Lights, call: PedalWatcher.stopBrake } ]
)";
        engine = std::make_unique<Engine>(EngineOptions{dir, {"drive"}, 1});
        engine->addSystem(&ui);
        engine->addSystem(&controls);
        ASSERT_EQ(engine->start(), "");
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
        input().reset();
    }
    template <class T>
    T& control(const std::string& path) {
        return *engine->scene()->findByPath(path)->getComponent<T>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(1.0f / 60.0f);
    }

    std::string dir;
    UiSystem ui;
    OnScreenInputSystem controls;
    std::unique_ptr<Engine> engine;
};

TEST_F(Controls, WheelTurnsWithTheDragClampsAndSpringsBack) {
    SteeringWheel& w = control<SteeringWheel>("/Canvas/Wheel");
    // Anchored bottom-left: rectangle (60, 620)-(460, 1020), centre (260, 820), radius 200.
    ASSERT_TRUE(w.pointerDown(1, 260, 640));  // top
    w.pointerMove(1, 440, 820);               // to the right: a quarter turn clockwise
    EXPECT_NEAR(w.angle(), 90.0f, 0.5f);
    EXPECT_NEAR(w.value(), 0.5f, 0.01f);
    w.pointerMove(1, 260, 1000);  // bottom: half a turn
    w.pointerMove(1, 80, 820);    // past the lock: stays at 180
    EXPECT_NEAR(w.angle(), 180.0f, 0.01f);
    w.pointerMove(1, 260, 1000);  // back to the bottom, counter-clockwise: the turn past the lock is not owed
    EXPECT_NEAR(w.angle(), 90.0f, 0.5f);
    frames(40);
    EXPECT_NEAR(input().axis("Horizontal"), 0.5f, 0.02f) << "the axis follows with its ramp";
    w.pointerUp(1);
    frames(1);
    EXPECT_LT(w.angle(), 90.0f);
    frames(30);
    EXPECT_EQ(w.angle(), 0.0f);
    frames(30);
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
}

TEST_F(Controls, WheelIgnoresPointersOutsideItsCircleAndOtherFingers) {
    SteeringWheel& w = control<SteeringWheel>("/Canvas/Wheel");
    EXPECT_FALSE(w.pointerDown(1, 70, 630)) << "the corner of its square is outside the wheel";
    ASSERT_TRUE(w.pointerDown(1, 260, 640));
    EXPECT_FALSE(w.pointerDown(2, 260, 1000)) << "one finger at a time";
    w.pointerMove(2, 440, 820);
    EXPECT_EQ(w.angle(), 0.0f);
}

TEST_F(Controls, ButtonsHoldTheirAxesAndBindingsRun) {
    struct Case {
        const char* path;
        const char* axis;
        float value;
        float x, y;  ///< A point on the control, reference px.
    } cases[] = {
        {"/Canvas/Left", "Horizontal", -1, 160, 920},
        {"/Canvas/Right", "Horizontal", 1, 400, 920},
        {"/Canvas/Gas", "Vertical", 1, 1770, 870},
        {"/Canvas/Reverse", "Vertical", -1, 1550, 950},
    };
    for (const Case& c : cases) {
        AxisButton& b = control<AxisButton>(c.path);
        ASSERT_TRUE(b.pointerDown(7, c.x, c.y)) << c.path;
        EXPECT_EQ(b.value(), c.value);
        frames(30);  // half a second: past the ramp of 3 a second
        EXPECT_FLOAT_EQ(input().axis(c.axis), c.value) << c.path;
        b.pointerUp(7);
        frames(30);
        EXPECT_EQ(input().axis(c.axis), 0.0f) << c.path;
    }
    const PedalWatcher& watch = *engine->scene()->find("Lights")->getComponent<PedalWatcher>();
    EXPECT_EQ(watch.presses, 1);
    EXPECT_EQ(watch.releases, 1);
}

TEST_F(Controls, RouterGivesEachFingerItsOwnControl) {
    OnScreenRouter router;
    router.pointerDown(*engine->scene(), 1, 1770, 870);  // gas
    router.pointerDown(*engine->scene(), 2, 400, 920);   // right arrow, at the same time
    frames(30);
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 1.0f);
    router.pointerMove(1, 1000, 500);  // sliding off the pedal keeps it held until the finger lifts
    EXPECT_TRUE(control<Pedal>("/Canvas/Gas").held());
    router.pointerUp(1);
    EXPECT_FALSE(control<Pedal>("/Canvas/Gas").held());
    EXPECT_TRUE(control<ArrowButton>("/Canvas/Right").held());
    router.pointerDown(*engine->scene(), 3, 5, 5);  // nothing there
    EXPECT_FALSE(router.owns(3));
}

// Three fingers at once: the pedal, the steering and the hand brake (a hold button), each let go on its own.
TEST_F(Controls, AHoldButtonTakesAFingerOfItsOwnBesidePedalAndSteering) {
    Scene& scene = *engine->scene();
    const PedalWatcher& watch = *scene.find("Lights")->getComponent<PedalWatcher>();
    Button& brake = control<Button>("/Canvas/Brake");  // (1260, 830)-(1450, 1020)
    OnScreenRouter router;
    router.pointerDown(scene, 1, 1770, 870);  // gas
    router.pointerDown(scene, 2, 400, 920);   // right arrow
    router.pointerDown(scene, 3, 1355, 925);  // brake
    EXPECT_TRUE(brake.pressed);
    EXPECT_TRUE(router.owns(3));
    EXPECT_EQ(watch.brakes, 1);
    router.pointerDown(scene, 4, 1300, 900);  // a fourth finger on the held brake: it stays with the third
    EXPECT_FALSE(router.owns(4));
    router.pointerUp(4);
    EXPECT_TRUE(brake.pressed);
    router.tick(scene, 1.0f / 60.0f);
    frames(30);
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 1.0f);

    router.pointerMove(3, 1000, 500);  // off the brake: held until the finger lifts
    router.pointerUp(2);               // steering let go: pedal and brake stay
    EXPECT_FALSE(control<ArrowButton>("/Canvas/Right").held());
    EXPECT_TRUE(brake.pressed);
    EXPECT_TRUE(control<Pedal>("/Canvas/Gas").held());
    router.pointerUp(3);  // brake let go: the pedal stays
    EXPECT_FALSE(brake.pressed);
    EXPECT_EQ(watch.brakeReleases, 1);
    EXPECT_TRUE(control<Pedal>("/Canvas/Gas").held());
    router.pointerDown(scene, 5, 1355, 925);  // again, then the pedal's finger lifts first
    router.pointerUp(1);
    EXPECT_TRUE(brake.pressed);
    EXPECT_FALSE(control<Pedal>("/Canvas/Gas").held());
    EXPECT_EQ(watch.brakes, 2);

    // Hidden while held (a menu over the driving screen): the brake lets go.
    scene.find("Canvas")->setActive(false);
    router.tick(scene, 1.0f / 60.0f);
    EXPECT_FALSE(brake.pressed);
    EXPECT_EQ(watch.brakeReleases, 2);
    EXPECT_FALSE(router.owns(5));
}

TEST_F(Controls, HidingAHeldControlReleasesItsAxis) {
    Pedal& gas = control<Pedal>("/Canvas/Gas");
    ASSERT_TRUE(gas.pointerDown(1, 1770, 870));
    frames(30);
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 1.0f);
    engine->scene()->find("Canvas")->setActive(false);
    EXPECT_FALSE(gas.held());
    frames(30);
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    EXPECT_FALSE(gas.pointerDown(2, 1770, 870)) << "a hidden control takes no pointer";
}

TEST_F(Controls, WiderWindowsKeepTopLevelRightAnchoredControlsAtTheRightEdge) {
    Pedal& gas = engine->scene()->root().addChild("Gas2").addComponent<Pedal>();
    gas.anchor = "bottom-right";
    gas.x = -60, gas.y = -60, gas.width = 180, gas.height = 300;
    Widget::setCanvasSize(2400, 1080);  // a 20:9 phone
    float x, y, w, h;
    gas.screenRect(x, y, w, h);
    EXPECT_FLOAT_EQ(x + w, 2400 - 60);
    EXPECT_TRUE(gas.pointerDown(1, 2250, 870));
    Widget::setCanvasSize(1920, 1080);
    gas.screenRect(x, y, w, h);
    EXPECT_FLOAT_EQ(x + w, 1920 - 60);
}

TEST_F(Controls, KeyboardAndControlsAddUpAsSeparateSources) {
    // A control letting go does not clear what the keyboard holds.
    input().setRaw("keyboard", "Horizontal", 0);
    ArrowButton& left = control<ArrowButton>("/Canvas/Left");
    ASSERT_TRUE(left.pointerDown(1, 160, 920));
    frames(30);
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), -1.0f);
    input().setRaw("keyboard", "Horizontal", 1.0f);
    left.pointerUp(1);
    frames(30);
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 1.0f) << "the keyboard alone now";
    input().setRaw("keyboard", "Horizontal", 0);
}

// The wheel on the screen turns with whatever steers; a finger on it keeps it under the finger.
TEST_F(Controls, TheWheelIsDrawnTurnedByWhateverSteers) {
    SteeringWheel& w = control<SteeringWheel>("/Canvas/Wheel");
    ArrowButton& right = control<ArrowButton>("/Canvas/Right");
    struct Case {
        const char* what;
        std::function<void(bool)> steer;  ///< Steers full right (true) or lets go (false).
    } cases[] = {
        {"keyboard", [](bool on) { input().setRaw("keyboard", "Horizontal", on ? 1.0f : 0.0f); }},
        {"controller", [](bool on) { input().setRaw("controller", "Horizontal", on ? 1.0f : 0.0f); }},
        {"arrow button", [&](bool on) { on ? (void)right.pointerDown(1, 400, 920) : right.pointerUp(1); }},
    };
    for (const Case& c : cases) {
        c.steer(true);
        frames(30);  // past the axis's ramp
        EXPECT_FLOAT_EQ(w.shownAngle(), 180.0f) << c.what;
        EXPECT_EQ(w.angle(), 0.0f) << c.what << ": the wheel's own turn adds nothing";
        c.steer(false);
        frames(30);
        EXPECT_EQ(w.shownAngle(), 0.0f) << c.what;
    }
    input().setRaw("keyboard", "Horizontal", -1.0f);
    ASSERT_TRUE(w.pointerDown(2, 260, 640));
    w.pointerMove(2, 440, 820);
    frames(30);
    EXPECT_NEAR(w.shownAngle(), 90.0f, 0.5f) << "held: the finger's turn";
    w.pointerUp(2);
    input().setRaw("keyboard", "Horizontal", 0);
}

// A menu over the driving screen takes the pointers over the controls; a see-through layout box does not.
TEST_F(Controls, AWidgetDrawnOverAControlKeepsThePointerFromIt) {
    struct Case {
        const char* what;
        std::function<void(Object&)> make;
        bool passes;
    } cases[] = {
        {"a dimmed menu",
         [](Object& o) {
             o.addComponent<Panel>().color = {0, 0, 0, 0.6f};
         },
         false},
        {"a button", [](Object& o) { o.addComponent<Button>(); }, false},
        {"a see-through box",
         [](Object& o) {
             o.addComponent<Panel>().color = {0, 0, 0, 0};
         },
         true},
        {"a label", [](Object& o) { o.addComponent<Label>(); }, true},
    };
    for (const Case& c : cases) {
        Object& over = engine->scene()->root().addChild(std::string("Over ") + c.what);
        c.make(over);
        Widget& w = *over.getComponent<Widget>();
        w.stretch = true;
        OnScreenRouter router;
        router.pointerDown(*engine->scene(), 1, 1770, 870);  // on the gas pedal
        EXPECT_EQ(router.owns(1), c.passes) << c.what;
        EXPECT_EQ(control<Pedal>("/Canvas/Gas").held(), c.passes) << c.what;
        router.pointerUp(1);
        over.setActive(false);
    }
}

}  // namespace

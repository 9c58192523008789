/*
 * Checks keyframe playback by running a headless engine in fixed frames and measuring the pose of
 * one wheel. A test writes a scene file, starts the engine on it, picks a state by name on /Car
 * and reads /Car/Wheel after a known number of frames. The first frame after play() shows time 0,
 * so n frames show (n - 1) * 0.05 s, and the expected angles and heights follow from that.
 */
#include "platform/anim/Animation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.hpp"

using namespace platform;

namespace {

constexpr float kFrame = 0.05f;  // s: the keys below fall on whole frames

// Indented by eight spaces to line up with the fields of the component that start() writes. The
// states differ in what they exercise: a given or omitted duration, a single key, a looping
// position, and keys that begin late and turn through more than a full circle.
const char* kStates = R"(
        states:
          - { name: wheelleft, target: ./Wheel, duration: 0.3, keys: [ {t: 0, euler: [0, 0, 0]}, {t: 0.3, euler: [0, 0, 90]} ] }
          - { name: wheelright, target: ./Wheel, keys: [ {t: 0, euler: [0, 0, 0]}, {t: 0.3, euler: [0, 0, -90]} ] }
          - { name: stop, target: ./Wheel, keys: [ {t: 0, euler: [0, 0, 0]} ] }
          - name: bounce
            target: ./Wheel
            loop: true
            duration: 0.4
            keys: [ {t: 0, position: [0, 0, 0]}, {t: 0.2, position: [0, 1, 0]}, {t: 0.4, position: [0, 0, 0]} ]
          - { name: spin, target: ./Wheel, keys: [ {t: 0.1, euler: [0, 0, 0]}, {t: 0.5, euler: [0, 0, 450]} ] }
)";

/// A headless engine with the animation system and a scene: /Car holds the Animation, /Car/Wheel is moved.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnim();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("dg-anim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "materials.yaml") << "materials: { grey: { color: [0.5, 0.5, 0.5, 1] } }\n";
    }
    void TearDown() override {
        // The engine goes before the directory its scene was read from.
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    /// Starts the scene with the Animation's fields `fields`; returns the start's error.
    std::string start(const std::string& fields) {
        std::ofstream(dir / "s.yaml") << "scene: s\nobjects:\n  - name: Car\n    components:\n      - type: Animation\n"
                                      << fields << "    children:\n      - name: Wheel\n";
        // A test may call start() more than once; the new engine then replaces the one before. The
        // last option, 1, is passed the same way each time.
        engine = std::make_unique<Engine>(EngineOptions{dir.string(), {"s"}, 1});
        engine->addSystem(&system);
        return engine->start();
    }
    // Dereferences without a check, so it may be used only after a start() that returned no error.
    Animation& anim() { return *engine->scene()->findByPath("/Car")->getComponent<Animation>(); }
    Transform& wheel() { return engine->scene()->findByPath("/Car/Wheel")->transform(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
    /// Degrees between the wheel's local rotation and a turn of `zDeg` about z.
    float offFromZ(float zDeg) { return angleBetween(wheel().localRotation, Quat::euler(0, 0, zDeg)); }

    std::filesystem::path dir;
    AnimationSystem system;
    // Declared after system because members are destroyed in reverse order: the engine was given
    // the address of system and must not outlive it.
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(AnimationTest, AStateReachesItsKeysAtTheirTimesAndHoldsTheEnd) {
    ASSERT_EQ(start(kStates), "");
    anim().play("wheelleft");
    struct Row {
        int frames;  // frames run since the previous row
        float zDeg;  // expected turn of the wheel
        bool playing;
    };
    // The rows run on from each other: after 1 + 1 + 2 = 4 frames the time is 3 * 0.05 = 0.15 s,
    // half of 0.3 s, so the wheel is at 45 of its 90 degrees.
    const Row rows[] = {
        {1, 0.0f, true},    // the frame it was played in shows the first key
        {1, 15.0f, true},   // t = 0.05 of 0.3
        {2, 45.0f, true},   // t = 0.15
        {3, 90.0f, false},  // t = 0.3: the last key, the end
        {5, 90.0f, false},  // held
    };
    for (const Row& r : rows) {
        frames(r.frames);
        EXPECT_LT(offFromZ(r.zDeg), 0.01f) << "expected " << r.zDeg << " at t " << anim().stateTime();
        EXPECT_EQ(anim().isPlaying(), r.playing) << "t " << anim().stateTime();
    }
    EXPECT_EQ(anim().currentState(), "wheelleft");
}

TEST_F(AnimationTest, PlayingTheCurrentStateKeepsItGoingAndRestartRewinds) {
    ASSERT_EQ(start(kStates), "");
    anim().play("wheelright");
    frames(4);                  // t = 0.15
    anim().play("wheelright");  // steering still held, as every frame
    // Five frames in all make t = 0.2 s, two thirds of the way to -90 degrees. Had the second
    // play() rewound the state, the wheel would be back at 0.
    frames(1);
    EXPECT_LT(offFromZ(-60.0f), 0.01f);
    // Unlike play(), this rewinds a state that is already current, so the next frame shows its
    // first key.
    anim().restart("wheelright");
    frames(1);
    EXPECT_LT(offFromZ(0.0f), 0.01f);
    anim().play("stop");
    frames(1);
    EXPECT_EQ(anim().currentState(), "stop");
    EXPECT_LT(offFromZ(0.0f), 0.01f);
}

TEST_F(AnimationTest, AnUnknownStateLogsOnceAndChangesNothing) {
    ASSERT_EQ(start(kStates), "");
    anim().play("wheelleft");
    frames(4);  // t = 0.15
    const std::size_t before = log().written();
    // Differs from wheelleft only in one capital letter, so names are matched by case. The second
    // call must add no line, since a caller may repeat the same play() every frame.
    anim().play("wheelLeft");
    anim().play("wheelLeft");
    ASSERT_EQ(log().written(), before + 1);
    EXPECT_EQ(log().lines().back().category, "anim");
    EXPECT_EQ(log().lines().back().text,
              "Animation on /Car: no state named \"wheelLeft\" (states: wheelleft, wheelright, stop, bounce, spin)");
    EXPECT_EQ(anim().currentState(), "wheelleft");
    // The fifth frame brings t to 0.2 s, 60 of 90 degrees: the failed calls neither stopped nor
    // rewound the state.
    frames(1);
    EXPECT_LT(offFromZ(60.0f), 0.01f) << "the current state runs on";
}

TEST_F(AnimationTest, PositionKeysLoopAndLeaveTheRotationAlone) {
    ASSERT_EQ(start(kStates), "");
    // A tilt about x, which the keys of "bounce" do not mention, so any write to the rotation
    // would show in the exact comparison at the end.
    wheel().setLocalEulerAngles({10, 0, 0});
    const Quat turned = wheel().localRotation;
    anim().play("bounce");
    struct Row {
        int frames;
        float y;
    };
    // The frames add up to 1, 3, 5, 9 and 11, which is t = 0, 0.1, 0.2, 0.4 and 0.5 s. The height
    // climbs to 1 by 0.2 s and is back at 0 by 0.4 s, where the loop closes.
    const Row rows[] = {{1, 0.0f}, {2, 0.5f}, {2, 1.0f}, {4, 0.0f}, {2, 0.5f} /* t 0.5 wraps to 0.1 */};
    for (const Row& r : rows) {
        frames(r.frames);
        EXPECT_NEAR(wheel().localPosition.y, r.y, 1e-4) << "t " << anim().stateTime();
    }
    EXPECT_TRUE(anim().isPlaying());
    EXPECT_EQ(wheel().localRotation, turned);
}

TEST_F(AnimationTest, AnglesBeyondAHalfTurnAreFollowedAndTheFirstKeyHoldsBeforeItsTime) {
    ASSERT_EQ(start(kStates), "");
    anim().play("spin");
    frames(2);  // t = 0.05, before the first key at 0.1
    EXPECT_LT(offFromZ(0.0f), 0.01f);
    // The angles themselves have to be interpolated: as a rotation, 450 degrees equals 90, and the
    // short way there would put the wheel at 45 instead of 225.
    frames(5);  // t = 0.3: half way from 0 to 450 degrees
    EXPECT_LT(offFromZ(225.0f), 0.01f);
}

TEST_F(AnimationTest, SwitchingStatesBlendsFromThePoseWhenAsked) {
    ASSERT_EQ(start(std::string("        blendSeconds: 0.1\n") + kStates), "");
    anim().play("wheelleft");
    // Eight frames reach t = 0.35 s, past the end at 0.3 s, so the blend starts from a wheel held
    // at 90 degrees.
    frames(8);
    ASSERT_LT(offFromZ(90.0f), 0.01f);
    // The blend lasts 0.1 s, two frames: the first frame still shows the old pose, 90 degrees, the
    // next is half way at 45, and the third has arrived at the 0 of "stop".
    anim().play("stop");
    frames(1);
    EXPECT_LT(offFromZ(90.0f), 0.01f);
    frames(1);
    EXPECT_LT(offFromZ(45.0f), 0.01f);
    frames(1);
    EXPECT_LT(offFromZ(0.0f), 0.01f);
}

TEST_F(AnimationTest, PlayOnStartAndInactiveObjectsDoNotMove) {
    ASSERT_EQ(start(std::string("        playOnStart: wheelleft\n") + kStates), "");
    EXPECT_EQ(anim().currentState(), "wheelleft");
    // The state counts as played before the first frame, so the second one shows t = 0.05 s, 15 of
    // 90 degrees.
    frames(2);
    EXPECT_LT(offFromZ(15.0f), 0.01f);
    anim().object().setActive(false);
    // Time stands still while the object is inactive. The frame after it returns goes from 0.05 to
    // 0.1 s, which is 30 degrees; had these three frames counted, t would be 0.25 s and the wheel
    // at 75.
    frames(3);
    anim().object().setActive(true);
    frames(1);
    EXPECT_LT(offFromZ(30.0f), 0.01f);
}

TEST_F(AnimationTest, BadStatesInTheSceneFileAreNamedWithTheirPlace) {
    struct Case {
        const char* states;
        const char* message;
    };
    // Each entry breaks one rule, so the expected message identifies the check that refused it.
    const Case cases[] = {
        {"[ { name: a, keys: [ {t: 0.2, euler: [0, 0, 0]}, {t: 0.1, euler: [0, 0, 9]} ] } ]",
         "state \"a\": keys must be in increasing time"},
        {"[ { name: a, keys: [ {euler: [0, 0, 0]} ] } ]", "state \"a\": a key needs its time t"},
        {"[ { name: a, keys: [ {t: 0} ] } ]", "a key needs euler or position"},
        {"[ { name: a, keys: [ {t: 0, rotation: [0, 0, 0]} ] } ]", "unknown key \"rotation\" in a key"},
        {"[ { name: a, keys: [ {t: 0, euler: [0, 0]} ] } ]", "euler: expected a list of 3 numbers"},
        {"[ { name: a, speed: 2, keys: [ {t: 0, euler: [0, 0, 0]} ] } ]", "unknown key \"speed\""},
        {"[ { name: a, keys: [] } ]", "keys must be a list of at least one"},
        {"[ { keys: [ {t: 0, euler: [0, 0, 0]} ] } ]", "a state needs a name"},
        {"[ { name: a, target: ./Tyre, keys: [ {t: 0, euler: [0, 0, 0]} ] } ]", "target: no object at \"./Tyre\""},
        {"[ { name: a, loop: true, keys: [ {t: 0, euler: [0, 0, 0]} ] } ]", "a looping state needs a duration"},
        {"[ { name: a, duration: 0.1, keys: [ {t: 0.2, euler: [0, 0, 0]} ] } ]", "ends before its last key"},
        {"[ { name: a, keys: [ {t: 0, euler: [0, 0, 0]} ] }, { name: a, keys: [ {t: 0, euler: [0, 0, 0]} ] } ]",
         "two states named \"a\""},
        {"{ name: a }", "expected a list of states"},
    };
    for (const Case& c : cases) {
        // A bad state has to fail the start itself, so the returned text is all that is looked at,
        // and no frame is run.
        const std::string err = start(std::string("        states: ") + c.states + "\n");
        EXPECT_NE(err.find(c.message), std::string::npos) << c.states << "\n-> " << err;
        EXPECT_NE(err.find("s.yaml:6:"), std::string::npos) << "the field's line: " << err;
        EXPECT_NE(err.find("/Car"), std::string::npos) << err;
    }
}

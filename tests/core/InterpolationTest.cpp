// Interpolated drawing: an object that physics steps move is drawn between its last two step poses, so that its
// drawn motion is even at a frame rate that is not the step rate; game code keeps seeing the stepped pose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

using platform::Quat;
using platform::Vec3;

/// Moves its object in physics steps (as the physics world moves a body) and optionally in frames.
class Stepper final : public platform::Behaviour {
public:
    bool interpolate = true;
    Vec3 perStep;              ///< m added to the local position every physics step.
    float turnPerStep = 0.0f;  ///< Degrees of yaw added every physics step.
    Vec3 perFrame;             ///< m added every frame (in the frame hook).
    Vec3 teleportTo;           ///< Where `teleport` puts the object (inside a step, as a trigger would).
    bool teleportNextStep = false;

    void onStart() override { transform().setInterpolated(interpolate); }
    void onFrame() override { transform().localPosition += perFrame; }
    void onPhysicsStep() override {
        transform().localPosition += perStep;
        transform().rotate({0, turnPerStep, 0});
        if (teleportNextStep) {
            teleportNextStep = false;
            transform().setPosition(teleportTo);
            transform().resetInterpolation();
        }
    }
    static void describe(platform::Describer<Stepper>& d) {
        d.field("interpolate", &Stepper::interpolate).field("perStep", &Stepper::perStep);
        d.field("turnPerStep", &Stepper::turnPerStep).field("perFrame", &Stepper::perFrame);
        d.field("teleportTo", &Stepper::teleportTo);
    }
};

class Interpolation : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        platform::Registry::instance().add<Stepper>("Stepper");
    }
    void load(const std::string& objects) {
        scene("i", "scene: i\nobjects:\n" + objects);
        start({"i"});
    }
    platform::Transform& t(const std::string& path) { return object(path).transform(); }
    Stepper& stepper(const std::string& path) { return *object(path).getComponent<Stepper>(); }
};

// 1 m a step is 50 m/s: drawn, the object moves 50/60 m in every frame of 1/60 s, a step behind the simulation,
// while the pose game code reads jumps by whole steps (no step in one frame of six, two steps in none).
TEST_F(Interpolation, DrawnMotionIsEvenWhileTheGamePoseMovesInWholeSteps) {
    load(R"(  - name: Body
    components: [{ type: Stepper, perStep: [1, 0, 0] }]
    children: [{ name: Wheel, transform: { position: [0, -0.5, 2] } }]
  - name: Still
    components: [{ type: Stepper, interpolate: false, perStep: [1, 0, 0] }]
)");
    frames(2);  // the first step has run
    std::vector<float> drawn, game, still, wheel;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        drawn.push_back(t("/Body").drawPosition().x);
        game.push_back(t("/Body").position().x);
        still.push_back(t("/Still").drawPosition().x);
        wheel.push_back(t("/Body/Wheel").drawPosition().x);
        // Drawn a step behind the simulation: where the body was at the frame's time less one step.
        const double behind = platform::time().time - platform::Time::kPhysicsStepSeconds;
        EXPECT_NEAR(drawn.back(), 50.0 * behind, 1e-3);
        // The game's pose is the stepped one: a whole number of metres.
        EXPECT_FLOAT_EQ(game.back(), static_cast<float>(platform::time().physicsStepCount));
    }
    int gameStalls = 0, stillStalls = 0;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 50.0f / 60.0f, 1e-3f) << "frame " << i;
        EXPECT_NEAR(wheel[i] - wheel[i - 1], 50.0f / 60.0f, 1e-3f) << "children follow, frame " << i;
        gameStalls += game[i] == game[i - 1];
        stillStalls += still[i] == still[i - 1];
    }
    // Without interpolation the drawing stands still in one frame of six: the judder this mends.
    EXPECT_EQ(gameStalls, 10);
    EXPECT_EQ(stillStalls, 10);
}

TEST_F(Interpolation, RotationIsDrawnPartWayAlongTheStep) {
    load(R"(  - name: Turner
    components: [{ type: Stepper, turnPerStep: 12 }]
)");
    frames(2);
    for (int i = 0; i < 12; ++i) {
        frames(1);
        const double behind = platform::time().time - platform::Time::kPhysicsStepSeconds;
        const float expected = static_cast<float>(std::fmod(12.0 * 50.0 * behind, 360.0));
        const Quat want = Quat::euler(0, expected, 0);
        EXPECT_LT(platform::angleBetween(t("/Turner").drawRotation(), want), 0.01f) << "frame " << i;
    }
}

// What frames, buttons or animations move is drawn where it is at once; a teleport inside a step is not drawn
// gliding to its new place.
TEST_F(Interpolation, MovesOutsideStepsAndTeleportsAreDrawnAtOnce) {
    load(R"(  - name: Mixed
    components: [{ type: Stepper, perStep: [1, 0, 0], perFrame: [0, 0, 1], teleportTo: [100, 0, 0] }]
  - name: Parent
    components: [{ type: Stepper, perStep: [0, 1, 0] }]
    children: [{ name: Child }]
)");
    frames(5);
    int framesWithoutStep = 0;
    for (int i = 0; i < 12; ++i) {
        const std::uint64_t steps = platform::time().physicsStepCount;
        frames(1);
        // Moved by this frame's hook: drawn as it stands (after a step, the step started from there anyway).
        const Vec3 d = t("/Mixed").drawPosition();
        const Vec3 g = t("/Mixed").position();
        EXPECT_EQ(d.z, g.z) << "frame " << i;
        if (platform::time().physicsStepCount == steps) {
            ++framesWithoutStep;
            EXPECT_EQ(d.x, g.x) << "frame " << i;
        }
    }
    EXPECT_EQ(framesWithoutStep, 2);
    // A child's own pose changed by game code: drawn at once, on its parent's draw pose.
    t("/Parent/Child").localPosition = {0, 0, 3};
    const Vec3 parentDrawn = t("/Parent").drawPosition();
    const Vec3 childDrawn = t("/Parent/Child").drawPosition();
    EXPECT_NEAR(childDrawn.z - parentDrawn.z, 3.0f, 1e-5f);
    EXPECT_NEAR(childDrawn.y, parentDrawn.y, 1e-5f);

    stepper("/Mixed").perFrame = {};
    stepper("/Mixed").teleportNextStep = true;
    const std::uint64_t before = platform::time().physicsStepCount;
    while (platform::time().physicsStepCount == before) frames(1);
    EXPECT_NEAR(t("/Mixed").drawPosition().x, 100.0f, 1e-5f);
    const std::uint64_t teleported = platform::time().physicsStepCount;
    while (platform::time().physicsStepCount == teleported) frames(1);
    // From there on it glides again, from the teleport's place.
    EXPECT_GT(t("/Mixed").drawPosition().x, 100.0f);
    EXPECT_LT(t("/Mixed").drawPosition().x, 102.0f);
}

}  // namespace

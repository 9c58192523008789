// The follow camera on a small scene: a car "Araba" whose speed the test sets (no rigid body, so the controller
// leaves it alone), its glide point, and the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "driving/CarCameraFollow.hpp"
#include "driving/CarControl.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

using platform::Vec3;

class CarCameraFollowTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene("follow", R"(scene: follow
objects:
  - name: Araba
    transform: { position: [0, 0.4, 0] }
    components: [{ type: CarControl }]
    children: [{ name: Point, transform: { position: [0, 2, -6] } }]
  - name: Cam
    transform: { position: [8, 3, -10] }
    components: [{ type: CarCameraFollow, Player: /Araba, child: /Araba/Point }]
)");
        start({"follow"});
    }
    game::CarControl& car() { return *object("/Araba").getComponent<game::CarControl>(); }
    game::CarCameraFollow& follow() { return *object("/Cam").getComponent<game::CarCameraFollow>(); }
};

TEST_F(CarCameraFollowTest, GlidesTowardsThePointAtTheSpeedsRateAndLooksAtTheCar) {
    struct Case {
        float kmh;
        float rate;  // expected glide rate, 1/s
    };
    const Case cases[] = {
        {0.0f, 0.0f},             // at rest the camera stays where it is
        {35.0f, 5.0f},            // s / 7
        {50.0f, 50.0f / 7.0f},    // the last speed divided by 7
        {50.1f, 50.1f * 0.125f},  // above 50 km/h: s / 8, a slower glide
        {1000.0f, 125.0f},        // 0.02 s x 125 > 1: clamped, lands on the point
    };
    const Vec3 target = object("/Araba/Point").transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        const Vec3 start{8, 3, -10};
        object("/Cam").transform().setPosition(start);
        car().speed = c.kmh;
        const std::uint64_t before = platform::time().physicsStepCount;
        frames(3);
        const auto steps = static_cast<int>(platform::time().physicsStepCount - before);
        ASSERT_GE(steps, 1);
        EXPECT_NEAR(follow().speed, c.rate, 1e-4f);
        const float t = std::min(1.0f, platform::Time::kPhysicsStepSeconds * c.rate);
        const float keep = std::pow(1.0f - t, static_cast<float>(steps));
        const Vec3 expected = target + (start - target) * keep;
        const Vec3 p = object("/Cam").transform().position();
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, expected.y, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
        const Vec3 toCar = platform::normalize(object("/Araba").transform().position() - p);
        const Vec3 forward = object("/Cam").transform().rotation() * Vec3{0, 0, 1};
        EXPECT_NEAR(platform::dot(forward, toCar), 1.0f, 1e-4f);
    }
}

TEST_F(CarCameraFollowTest, FollowsThePointAsTheCarMoves) {
    car().speed = 60.0f;
    object("/Araba").transform().setPosition({30, 0.4, 50});
    step(3.0);  // 150 steps at t = 0.15: the gap shrinks far below a millimetre
    const Vec3 d = object("/Cam").transform().position() - object("/Araba/Point").transform().position();
    EXPECT_LT(platform::length(d), 1e-3f);
}

}  // namespace

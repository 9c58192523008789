// The upright button turns the car back towards the rotation it had when the behaviour first ran, by frame
// time × 100 of the way (all of it from 1/100 s frames on); the position stays.
#include <gtest/gtest.h>

#include "driving/CarReset.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/driving/WorldTestSupport.hpp"

using platform::Quat;
using platform::Vec3;

namespace {

class Upright : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        run("reset", R"(scene: reset
objects:
  # An inactive object tagged Player is not the car.
  - { name: OldCar, tag: Player, active: false }
  - { name: Car, tag: Player, transform: { position: [3, 1, 2], euler: [0, 30, 0] } }
  - name: UprightButton
    components:
      - { type: CarReset }
      - { type: Button, onClick: [{ target: /UprightButton, call: CarReset.Reset }] }
)");
        frames(1);
    }
    game::CarReset& reset() { return get<game::CarReset>("/UprightButton"); }
    /// Clicks the button in a frame of `frameSeconds`.
    void press(float frameSeconds) {
        auto* b = &get<platform::Button>("/UprightButton");
        ui().queue([b] { b->click(); });
        frames(1, frameSeconds);
    }
    platform::Transform& car() { return obj("/Car").transform(); }
};

TEST_F(Upright, TakesTheActivePlayerAndItsRotationAtTheFirstRun) {
    EXPECT_EQ(reset().Car, &obj("/Car"));
    EXPECT_LT(platform::angleBetween(reset().orgRot, Quat::euler(0, 30, 0)), 1e-3f);
}

TEST_F(Upright, APressRestoresTheStartRotationByFrameTimeTimesAHundred) {
    struct Case {
        float frameSeconds;
        float leftOfTheWay;  // fraction of the original angle still to go after one press
    };
    const Case cases[] = {
        {1.0f / 60.0f, 0.0f},   // 1.67 of the way, capped: all of it
        {1.0f / 100.0f, 0.0f},  // exactly all of it
        {1.0f / 200.0f, 0.5f},  // half of the way
        {1.0f / 400.0f, 0.75f},
    };
    for (const Case& c : cases) {
        car().setRotation(Quat::euler(80, 10, 60));  // on its side
        const float before = platform::angleBetween(car().rotation(), reset().orgRot);
        press(c.frameSeconds);
        EXPECT_NEAR(platform::angleBetween(car().rotation(), reset().orgRot), before * c.leftOfTheWay, 0.05f)
            << "frame of " << c.frameSeconds << " s";
        EXPECT_EQ(car().position(), Vec3(3, 1, 2));
    }
}

}  // namespace

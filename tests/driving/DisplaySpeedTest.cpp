// The speedometer on a small scene: a car "Araba" whose speed the test sets (no rigid body, so the controller
// leaves it alone) and the speedometer label.
#include <gtest/gtest.h>

#include "driving/CarControl.hpp"
#include "driving/DisplaySpeed.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

class DisplaySpeedTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene("dash", R"(scene: dash
objects:
  - { name: Araba, components: [{ type: CarControl }] }
  - { name: Speed, components: [{ type: Label, text: "-" }, { type: DisplaySpeed }] }
)");
        start({"dash"});
    }
    game::CarControl& car() { return *object("/Araba").getComponent<game::CarControl>(); }
};

TEST_F(DisplaySpeedTest, SpeedometerShowsTheNearestWholeNumberHalvesToEven) {
    struct Case {
        float kmh;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"}, {0.4f, "0"}, {56.5f, "56"}, {57.5f, "58"}, {57.4f, "57"}, {149.6f, "150"},
    };
    for (const Case& c : cases) {
        car().speed = c.kmh;
        frames(2);
        EXPECT_EQ(object("/Speed").getComponent<platform::Label>()->text, c.text) << c.kmh;
    }
}

}  // namespace

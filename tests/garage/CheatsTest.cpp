// The admin button is a testers' control: on screen only when the game was started with --cheats.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

// Starts the same one-button scene without and then with cheats, runs a frame, and checks that the
// button's own active flag follows the setting. The button carries its CheatsOnly component
// itself.
class AdminButton : public garagetest::GarageTest {};

TEST_F(AdminButton, ShowsOnlyWithCheats) {
    scene("g",
          "scene: g\nobjects:\n  - name: Admin\n    components:\n      - { type: Button, onClick: "
          "[{ target: /Admin, call: Hack.onClickHack }] }\n      - { type: CheatsOnly }\n"
          "      - { type: Hack, AdminButton: /Admin }\n");
    for (bool cheats : {false, true}) {
        SCOPED_TRACE(cheats);
        // Each pass has its own engine, destroyed at the end of the pass, so the button is loaded
        // anew from the scene file.
        platform::Engine e({scenesDir(), {"g"}, 7, cheats});
        e.addSystem(&ui());
        ASSERT_EQ(e.start(), "");
        e.runFrame(1.0f / 60);
        EXPECT_EQ(platform::cheatsEnabled(), cheats);
        EXPECT_EQ(e.scene()->findByPath("/Admin")->activeSelf(), cheats);
    }
}

}  // namespace

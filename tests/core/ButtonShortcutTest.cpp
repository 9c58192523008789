// A button's keyboard shortcut holds it like a finger: press with the key going down, release and click with
// it coming up; an unknown key name is logged at load and leaves the button without one.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Hack.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

class ButtonShortcut : public testkit::SceneTest {};

TEST_F(ButtonShortcut, KeyHoldsAndReleasesTheButton) {
    scene("a", R"(scene: a
objects:
  - name: Admin
    components:
      - type: Button
        shortcut: Space
        onClick: [ { target: /Admin, call: Hack.onClickHack } ]
      - type: Hack
        AdminButton: /Admin
  - name: Typo
    components: [ { type: Button, shortcut: Spacebar } ]
  - name: Held
    components: [ { type: Button, shortcut: S } ]
)");
    start({"a"});
    auto* b = object("/Admin").getComponent<platform::Button>();
    platform::input().keyDown(platform::Key::Space);
    frames(2);
    EXPECT_TRUE(b->pressed);
    EXPECT_TRUE(object("/Admin").activeSelf()) << "no click while held";
    platform::input().keyUp(platform::Key::Space);
    frames(2);
    EXPECT_FALSE(b->pressed);
    EXPECT_FALSE(object("/Admin").activeSelf()) << "the click ran when the key came up";
    EXPECT_TRUE(object("/Typo").getComponent<platform::Button>()->shortcut.empty());
    // A finger (or a script) holding a button is not let go by its idle key.
    auto* held = object("/Held").getComponent<platform::Button>();
    ASSERT_TRUE(held->press());
    frames(2);
    EXPECT_TRUE(held->pressed);
    bool logged = false;
    for (const auto& l : platform::log().lines())
        if (l.text.find("/Typo: unknown shortcut key \"Spacebar\"") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
    platform::input().reset();
}

}  // namespace

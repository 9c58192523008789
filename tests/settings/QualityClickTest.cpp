// The quality sub-panel: the quality button hides the exit and controls buttons; each level button applies its
// level at once, restores the panel flow and writes the level through.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/Store.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "settings/QualityClick.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// All four level buttons sit inside the sub-panel, which starts inactive and is itself a child of
// /Settings. Low, Mid and High get the same four references, while Bare reuses the High type with
// one reference, so its results can be compared with those of level 2.
const char* kScene = R"(scene: q
objects:
  - name: Progress
    components: [ { type: PlayerPrefsDisk } ]
  - name: Settings
    children:
      - name: QualityButton
        components:
          - type: QualityClick
            panelQuality: /Settings/QualityPanel
            Exit: /Settings/Exit
            Control: /Settings/Controls
      - name: Exit
      - name: Controls
      - name: QualityPanel
        active: false
        children:
          - name: Low
            components: [ { type: Low, QualityPanel: /Settings/QualityPanel, SettingsPanel: /Settings, Exit: /Settings/Exit, Control: /Settings/Controls } ]
          - name: Mid
            components: [ { type: Mid, QualityPanel: /Settings/QualityPanel, SettingsPanel: /Settings, Exit: /Settings/Exit, Control: /Settings/Controls } ]
          - name: High
            components: [ { type: High, QualityPanel: /Settings/QualityPanel, SettingsPanel: /Settings, Exit: /Settings/Exit, Control: /Settings/Controls } ]
          # A level button whose scene lacks everything but the sub-panel.
          - name: Bare
            components: [ { type: High, QualityPanel: /Settings/QualityPanel } ]
)";

class QualityPanel : public testkit::SceneTest {
protected:
    // Every test loads the scene anew, so Exit and Controls start active and the sub-panel
    // inactive.
    void SetUp() override {
        SceneTest::SetUp();
        scene("q", kScene);
        start({"q"});
    }
    bool active(const char* path) { return object(path).activeSelf(); }
    // The handler is called directly, without a simulated click, so the tests cover what the
    // button does and not how a click reaches it.
    void openQuality() { object("/Settings/QualityButton").getComponent<game::QualityClick>()->onClickQuality(); }
};

TEST_F(QualityPanel, QualityButtonOpensTheSubPanelAndHidesExitAndControls) {
    openQuality();
    EXPECT_TRUE(active("/Settings/QualityPanel"));
    EXPECT_FALSE(active("/Settings/Exit"));
    EXPECT_FALSE(active("/Settings/Controls"));
    // The sub-panel is a child of /Settings, so the settings panel has to stay active while its
    // two other buttons are hidden.
    EXPECT_TRUE(active("/Settings"));
}

TEST_F(QualityPanel, EachLevelAppliesAtOnceRestoresThePanelsAndIsWrittenThrough) {
    struct Case {
        const char* button;
        int level;
    };
    // The cases run on one scene, so each starts from the level the one before left: 2, then 0, 1
    // and 1. In the last case the level has nothing to change, but the panels must still be
    // restored, since openQuality() has hidden the buttons again.
    const Case cases[] = {
        {"High", 2},
        {"Low", 0},  // low after high stores 0
        {"Mid", 1},
        {"Mid", 1},  // the same level again changes nothing else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openQuality();
        object("/Settings").setActive(false);  // a level button shows the settings panel again, whatever it was
        platform::Object& b = object(std::string("/Settings/QualityPanel/") + c.button);
        // getComponent gives null for a type the button does not carry. Each button here has one
        // of the three components, so one handler runs per case.
        if (auto* low = b.getComponent<game::Low>()) low->onClickLow();
        if (auto* mid = b.getComponent<game::Mid>()) mid->onClickMid();
        if (auto* high = b.getComponent<game::High>()) high->onClickHigh();
        // The level has to arrive in three places: the running engine, the PlayerPrefsDisk static
        // and the store. The default of -1 is no level, so a missing "Quality" key cannot pass for
        // the 0 of Low.
        EXPECT_EQ(engine().graphics().qualityLevel, c.level);
        EXPECT_EQ(game::PlayerPrefsDisk::quality, c.level);
        EXPECT_EQ(platform::store().getInt("Quality", -1), c.level);
        EXPECT_FALSE(active("/Settings/QualityPanel"));
        EXPECT_TRUE(active("/Settings"));
        EXPECT_TRUE(active("/Settings/Exit"));
        EXPECT_TRUE(active("/Settings/Controls"));
    }
}

TEST_F(QualityPanel, MissingSceneObjectsSkipOnlyTheirStep) {
    // Opening the sub-panel first gives the later checks their meaning: Exit is then hidden and
    // the sub-panel shown, so a button that did nothing would leave the sub-panel active.
    openQuality();
    object("/Settings/QualityPanel/Bare").getComponent<game::High>()->onClickHigh();
    EXPECT_EQ(engine().graphics().qualityLevel, 2);
    EXPECT_EQ(platform::store().getInt("Quality", -1), 2);
    EXPECT_FALSE(active("/Settings/QualityPanel"));
    EXPECT_FALSE(active("/Settings/Exit")) << "no exit button was given, so none is shown";
    // Each missing field is named once, with the scene and the path of the button that lacks it.
    for (const char* line :
         {"q:/Settings/QualityPanel/Bare: SettingsPanel is not set", "q:/Settings/QualityPanel/Bare: Exit is not set",
          "q:/Settings/QualityPanel/Bare: Control is not set"}) {
        // The lines are counted, not just searched for: a comparison adds 0 or 1, and a warning
        // logged twice fails just like one that is absent. QualityPanel is not in the list because
        // Bare does have it.
        int n = 0;
        for (const auto& l : platform::log().lines()) n += l.text == line;
        EXPECT_EQ(n, 1) << line;
    }
}

}  // namespace

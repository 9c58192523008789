// The coin display: from the first frame on, the label reads its caption (the scene text up to the first
// colon), ": " and the coins, and stays stable frame after frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

class CoinDisplay : public testkit::SceneTest {
protected:
    void TearDown() override {
        game::PlayerPrefsManager::money = 0;
        SceneTest::TearDown();
    }
    std::string shown() { return object("/Coins").getComponent<platform::Label>()->text; }
};

TEST_F(CoinDisplay, CaptionColonAndCoinsFromTheFirstFrame) {
    struct Case {
        const char* sceneText;
        const char* caption;
    };
    const Case cases[] = {
        {"Coins", "Coins"},      // no colon: ": " and the coins are added
        {"", ""},                // empty: ": " and the coins
        {"Coins: 17", "Coins"},  // a stale number from the scene is replaced
        {"Total:: x", "Total"},  // cut at the first colon
        {"Монеты", "Монеты"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneText);
        scene("coins", std::string("scene: coins\nobjects:\n  - name: Coins\n    components:\n"
                                   "      - { type: Label, text: \"") +
                           c.sceneText + "\" }\n      - { type: MoneyDisplay }\n");
        game::PlayerPrefsManager::money = 1234;
        start({"coins"});
        frames(1);
        EXPECT_EQ(shown(), std::string(c.caption) + ": 1234");
        frames(3);
        EXPECT_EQ(shown(), std::string(c.caption) + ": 1234") << "stable afterwards";
        game::PlayerPrefsManager::money = -5;
        frames(1);
        EXPECT_EQ(shown(), std::string(c.caption) + ": -5") << "follows the coins every frame";
    }
}

}  // namespace

namespace {

// The label is the behaviour's own: taken at first run, so a scene file cannot name one.
TEST_F(CoinDisplay, ASceneFileCannotSetTheLabelItTakesItself) {
    scene("coins",
          "scene: coins\nobjects:\n  - name: Coins\n    components:\n      - { type: Label, text: Coins }\n"
          "      - { type: MoneyDisplay, text: /Coins }\n");
    const std::string err = tryStart({"coins"});
    EXPECT_NE(err.find("MoneyDisplay.text: is set by the behaviour itself"), std::string::npos) << err;
}

}  // namespace

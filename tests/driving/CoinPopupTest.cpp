// The reward pop-up on a small screen: a payment shows "+N" in the next frame; payments while it holds add up;
// it then rises and fades and hides; a payment after its hold starts the next label, while the last one fades.
#include <gtest/gtest.h>

#include "driving/CoinPopup.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

class CoinPopupTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene("hud", R"(scene: hud
objects:
  - name: Popup
    components: [{ type: CoinPopup, holdSeconds: 0.5, riseSeconds: 1, risePixels: 60 }]
    children:
      - { name: A, components: [{ type: Label, y: 100 }] }
      - { name: B, components: [{ type: Label, y: 100 }] }
)");
        start({"hud"});
    }
    platform::Label& label(const char* name) {
        return *object(std::string("/Popup/") + name).getComponent<platform::Label>();
    }
    bool shown(const char* name) { return object(std::string("/Popup/") + name).activeSelf(); }
};

TEST_F(CoinPopupTest, ShowsHoldsAddsUpThenRisesFadesAndHides) {
    EXPECT_FALSE(shown("A"));
    EXPECT_FALSE(shown("B"));
    game::CoinPopup::paid(30);
    game::CoinPopup::paid(30);  // two wheels in one step
    EXPECT_FALSE(shown("A")) << "shown with the new total, in the next frame";
    frames(1);
    ASSERT_TRUE(shown("A"));
    EXPECT_EQ(label("A").text, "+60");
    frames(24);  // 0.4 s: still holding, where it started
    game::CoinPopup::paid(30);
    frames(1);
    EXPECT_EQ(label("A").text, "+90");
    EXPECT_FALSE(shown("B"));
    frames(30);  // the hold (from the last payment) is over at 0.5 s
    EXPECT_NEAR(label("A").y, 100.0f, 0.1f);
    EXPECT_NEAR(label("A").color.a, 1.0f, 1e-4f);
    frames(30);  // half-way up: risen 3/4 of the way (eased), still opaque
    EXPECT_NEAR(label("A").y, 100.0f - 45.0f, 1.5f);
    EXPECT_NEAR(label("A").color.a, 1.0f, 0.05f);
    frames(15);  // fading
    EXPECT_LT(label("A").color.a, 0.6f);
    EXPECT_GT(label("A").color.a, 0.4f);

    // A payment after the hold is a new pop-up on the other label, from the start; the old one keeps fading.
    game::CoinPopup::paid(25);
    frames(1);
    ASSERT_TRUE(shown("B"));
    EXPECT_EQ(label("B").text, "+25");
    EXPECT_FLOAT_EQ(label("B").y, 100.0f);
    EXPECT_EQ(label("A").text, "+90");
    frames(15);  // the first one's time is up
    EXPECT_FALSE(shown("A"));
    EXPECT_TRUE(shown("B"));
    frames(90);
    EXPECT_FALSE(shown("B"));

    // Nothing to show is shown nowhere; the next payment takes the label used longest ago.
    game::CoinPopup::paid(0);
    frames(1);
    EXPECT_FALSE(shown("A"));
    game::CoinPopup::paid(10);
    frames(1);
    EXPECT_TRUE(shown("A"));
    EXPECT_EQ(label("A").text, "+10");
}

}  // namespace

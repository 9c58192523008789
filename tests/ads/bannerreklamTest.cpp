// The banner: initialised with the configured game id in test mode at the top centre; a placement ready at
// start shows at once; otherwise the routine polls every 0.5 s for as long as it takes.
#include <gtest/gtest.h>

#include "ads/bannerreklam.hpp"
#include "tests/ads/AdsTestSupport.hpp"

namespace {

const char* kScene = R"(scene: b
objects:
  - name: Banner
    components: [ { type: bannerreklam } ]
)";

class Banner : public testkit::AdsSceneTest {
protected:
    void SetUp() override {
        AdsSceneTest::SetUp();
        scene("b", kScene);
    }
    platform::ads::Network& net() { return platform::ads::network(); }
};

TEST_F(Banner, ReadyAtStartIsShownWithoutWaitingAtTheTopCentreInTestMode) {
    configure("bannerReadyAfterSeconds: 0\n");
    startWithAds({"b"});
    EXPECT_TRUE(net().bannerShown()) << "shown by the first check, when the object first runs";
    EXPECT_EQ(net().bannerGameId(), kGameId);
    EXPECT_TRUE(net().bannerTestMode());
    EXPECT_TRUE(net().bannerTopCenter());
    EXPECT_EQ(object("/Banner").getComponent<game::bannerreklam>()->placementId, "banner");
}

TEST_F(Banner, PollsEveryHalfSecondWithoutALimit) {
    configure("bannerReadyAfterSeconds: 100.2\n");
    startWithAds({"b"});
    step(100.4);  // checks at ... 99.5, 100.0: not ready yet
    EXPECT_FALSE(net().bannerShown());
    step(0.2);  // the check at 100.5
    EXPECT_TRUE(net().bannerShown());
}

}  // namespace

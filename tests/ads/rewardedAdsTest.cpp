// The rewarded video behaviour against the stand-in network: what it requests, when the watch button becomes
// usable, what the reward pays, and that a load failure, a press without a loaded ad or a scene change in the
// middle of a video do no harm.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "ads/rewardedAds.hpp"
#include "tests/ads/AdsTestSupport.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace {

// The smallest scene with the whole chain: a click on Watch calls ShowRewardedAd on /Ads, watchAd
// points back at Watch so that it can be made usable, and Progress holds the money. Watch starts
// non-interactable, so a test can see it change.
const char* kGarage = R"(scene: garage
objects:
  - name: Progress
    components: [ { type: PlayerPrefsManager } ]
  - name: Watch
    components:
      - type: Button
        interactable: false
        onClick: [ { target: /Ads, call: rewardedAds.ShowRewardedAd } ]
  - name: Ads
    components: [ { type: rewardedAds, watchAd: /Watch } ]
)";

// Adds two scenes to the ad fixture. The step lengths below rest on that fixture's settings: a
// load takes 0.5 s and a video 5 s.
class RewardedVideo : public testkit::AdsSceneTest {
protected:
    void SetUp() override {
        AdsSceneTest::SetUp();
        scene("garage", kGarage);
        scene("other", "scene: other\nobjects: []\n");
    }
    void TearDown() override {
        // The money is static and outlives the scene, so a reward paid in one test would otherwise
        // still be there in the next.
        game::PlayerPrefsManager::money = 0;
        AdsSceneTest::TearDown();
    }
    // Looks the button up on each call, so it is the one in the current scene even after a test
    // has started a scene again.
    platform::Button& watch() { return *object("/Watch").getComponent<platform::Button>(); }
    platform::ads::Network& net() { return platform::ads::network(); }
    int failedLoadLines() {
        int n = 0;
        // rfind from position 0 can match only at the start of the text, so this counts the lines
        // that begin with the phrase, each true adding 1.
        for (const auto& l : platform::log().lines()) n += l.text.rfind("Ad failed to load", 0) == 0;
        return n;
    }
};

TEST_F(RewardedVideo, RequestsTheConfiguredUnitNonPersonalisedUnlessConsentIsStored) {
    struct Case {
        bool consentStored;
        std::map<std::string, std::string> extras;
    };
    // The case without consent has to come first, because the loop does not remove the key once it
    // has been set.
    const Case cases[] = {
        {false, {{"npa", "1"}}},
        {true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consentStored);
        net().reset();
        // Stores 0 on purpose: it is the presence of the key that counts as consent here, not its
        // value.
        if (c.consentStored) platform::store().setInt("Consent", 0);
        startWithAds({"garage"});
        ASSERT_EQ(net().requests().size(), 1u) << "requested when the object first runs";
        EXPECT_EQ(net().requests()[0].unitId, kUnitId);
        EXPECT_EQ(net().requests()[0].extras, c.extras);
        step(0.6);
        watch().click();
        net().watchToEnd();
        ASSERT_EQ(net().requests().size(), 2u) << "the next ad is requested when the video closes";
        EXPECT_EQ(net().requests()[1].extras, c.extras);
    }
}

TEST_F(RewardedVideo, WatchButtonBecomesUsableOnceLoadedAndARewardPays2000) {
    platform::store().setInt("Money", 300);
    startWithAds({"garage"});
    // The button is looked at after 0.4 s and after 0.6 s, on either side of the 0.5 s load.
    step(0.4);
    EXPECT_FALSE(watch().interactable);
    EXPECT_FALSE(watch().click()) << "not interactable: the press is refused";
    step(0.2);
    EXPECT_TRUE(watch().interactable);
    ASSERT_TRUE(watch().click());
    ASSERT_TRUE(net().videoOnShow());
    net().watchToEnd();
    EXPECT_EQ(game::PlayerPrefsManager::money, 2300);
    // The fallback of -1 differs from the expected sum, 300 + 2000 = 2300, so a key that was never
    // written cannot pass.
    EXPECT_EQ(platform::store().getInt("Money", -1), 2300);
}

TEST_F(RewardedVideo, ARewardNearTheTopOfTheRangeStopsThere) {
    // Leaves room for only 1000 of the 2000 to be paid. A plain int sum would overflow, which is
    // undefined behaviour in C++, so the payment has to stop at INT_MAX.
    platform::store().setInt("Money", INT_MAX - 1000);
    startWithAds({"garage"});
    step(0.6);
    watch().click();
    net().watchToEnd();
    EXPECT_EQ(game::PlayerPrefsManager::money, INT_MAX);
    EXPECT_EQ(platform::store().getInt("Money", -1), INT_MAX);
}

TEST_F(RewardedVideo, BetweenACloseAndTheNextLoadAPressShowsNothing) {
    startWithAds({"garage"});
    step(0.6);
    watch().click();
    net().close();
    EXPECT_EQ(game::PlayerPrefsManager::money, 0) << "closed early: no reward";
    ASSERT_EQ(net().requests().size(), 2u);
    // Closing the video sent the second request, and one frame is far less than its 0.5 s, so the
    // button takes the press while no ad is loaded.
    frames(1);
    EXPECT_TRUE(watch().interactable) << "nothing makes the button non-interactable again";
    EXPECT_TRUE(watch().click());
    EXPECT_FALSE(net().videoOnShow());
    step(0.6);
    EXPECT_TRUE(watch().click());
    EXPECT_TRUE(net().videoOnShow()) << "the next ad, once loaded, shows";
}

TEST_F(RewardedVideo, AFailedLoadLogsItsErrorOnceAndIsNotRetried) {
    // Set before the scene starts, because the request goes out when the object first runs.
    net().answerNextLoads(false, "Network error 2");
    const int before = failedLoadLines();
    startWithAds({"garage"});
    step(1.0);
    ASSERT_FALSE(platform::log().lines().empty());
    EXPECT_EQ(platform::log().lines().back().category, "game");
    EXPECT_EQ(platform::log().lines().back().text, "Ad failed to loadNetwork error 2");
    // From here on a load would succeed, so a retry within the next 10 s would show as a second
    // request and a usable button.
    net().answerNextLoads(true, "");
    step(10.0);
    EXPECT_EQ(failedLoadLines() - before, 1);
    EXPECT_EQ(net().requests().size(), 1u);
    EXPECT_FALSE(watch().interactable);
    // Calls the handler directly, as the button is still non-interactable and would refuse a
    // click.
    object("/Ads").getComponent<game::rewardedAds>()->ShowRewardedAd();  // no loaded ad: nothing happens
    EXPECT_FALSE(net().videoOnShow());
}

// Leaving the scene ends the video on show with its ad object: a reward not yet earned is forfeited, one
// earned (the end card on show, not yet closed) is paid all the same.
TEST_F(RewardedVideo, LeavingTheScenePaysARewardEarnedAndOnlyThat) {
    struct Case {
        double watched;  ///< Seconds of the 5 s video played before the scene is left.
        int paid;
    };
    // After 1.0 s the reward is not yet earned; 5.1 s is past the end of the video, with the end
    // card still waiting to be closed.
    for (const Case c : {Case{1.0, 0}, Case{5.1, 2000}}) {
        SCOPED_TRACE(c.watched);
        net().reset();
        // Makes sure the key exists, so the case that pays nothing reads back 0 and not the
        // fallback of -1.
        platform::store().setInt("Money", 0);
        startWithAds({"garage", "other"});
        step(0.6);
        watch().click();
        step(c.watched);
        ASSERT_TRUE(net().videoOnShow());
        ASSERT_EQ(engine().loadNow("other"), "");
        EXPECT_FALSE(net().videoOnShow());
        EXPECT_FALSE(platform::input().captured()) << "the input is the game's again";
        // With the video gone, neither this call nor 6 s more, longer than a whole video, may
        // bring a late or second payment. The single request shows that the ad object left with
        // its scene.
        net().watchToEnd();
        step(6.0);
        EXPECT_EQ(game::PlayerPrefsManager::money, c.paid);
        EXPECT_EQ(platform::store().getInt("Money", -1), c.paid);
        EXPECT_EQ(net().requests().size(), 1u);
    }
}

}  // namespace

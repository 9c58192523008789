// The ad SDK stand-ins: loads answer after their delay as the settings say, a video pays only when watched to
// the end (when the player closes its end card), the banner placement becomes ready after its delay. Events
// arrive in a frame's input phase.
#include <gtest/gtest.h>

#include "platform/ads/Ads.hpp"
#include "platform/ui/Input.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// Runs the ad network in a headless engine with an empty scene, so that time reaches it through
// frames, as in the game.
class AdsNetwork : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene("a", "scene: a\nobjects: []\n");
        start({"a"});
        // This system passes the frame time on to the network; the tests here move time with
        // step() and frames() and do not tick the network themselves.
        engine().addSystem(&m_ads);
        // The network is shared by the whole process, so requests and answers left by an earlier
        // test are dropped first.
        platform::ads::network().reset();
    }
    platform::ads::AdsSystem m_ads;
};

TEST_F(AdsNetwork, LoadAnswersAfterItsDelayWithFillOrTheErrorText) {
    auto& n = platform::ads::network();
    n.loadDelaySeconds = 0.5;
    std::vector<std::string> events;
    platform::ads::RewardedAd ad("unit");
    ad.onLoaded = [&] { events.push_back("loaded"); };
    ad.onFailedToLoad = [&](const std::string& e) { events.push_back("failed:" + e); };
    ad.load({{{"npa", "1"}}});
    ASSERT_EQ(n.requests().size(), 1u);
    EXPECT_EQ(n.requests()[0].extras.at("npa"), "1");
    // The delay is 0.5 s: after 0.4 s nothing may have arrived, and 0.2 s more makes 0.6 s, which
    // is past it.
    step(0.4);
    EXPECT_TRUE(events.empty());
    step(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(ad.isLoaded());

    n.answerNextLoads(false, "No fill");
    ad.load({});
    // A new load gives up the ad that was ready: isLoaded() turns false at once, before the
    // failure has even arrived.
    EXPECT_FALSE(ad.isLoaded());
    step(0.6);
    EXPECT_EQ(events.back(), "failed:No fill");
    EXPECT_FALSE(ad.isLoaded());
}

TEST_F(AdsNetwork, AVideoPaysOnlyWhenWatchedToTheEnd) {
    auto& n = platform::ads::network();
    n.loadDelaySeconds = 0;
    std::vector<std::string> events;
    platform::ads::RewardedAd ad("unit");
    ad.onOpening = [&] { events.push_back("opening"); };
    ad.onUserEarnedReward = [&] { events.push_back("reward"); };
    ad.onClosed = [&] { events.push_back("closed"); };
    ad.onFailedToShow = [&](const std::string&) { events.push_back("failed-show"); };
    ad.show();  // nothing loaded yet
    EXPECT_EQ(events, (std::vector<std::string>{"failed-show"}));
    ad.load({});
    // Even with a delay of 0 the answer comes in a frame and not inside load(), so one frame has
    // to run before show().
    frames(1);
    ad.show();
    EXPECT_TRUE(n.videoOnShow());
    EXPECT_TRUE(platform::input().captured()) << "the video holds every pointer and key";
    // Closed before any time has passed, so the run gives "opening" and "closed" with no "reward"
    // between them.
    n.close();
    EXPECT_FALSE(platform::input().captured());
    EXPECT_EQ(events, (std::vector<std::string>{"failed-show", "opening", "closed"}));
    ad.load({});
    frames(1);
    n.videoSeconds = 1.0;
    ad.show();
    step(0.9);
    // 0.9 s of a 1 s video leaves 0.1 s; the tolerance leaves room for time moving in frames.
    EXPECT_NEAR(n.remainingSeconds(), 0.1, 0.02);
    step(0.2);  // played to its end by itself: the end card waits for the player
    EXPECT_TRUE(n.videoEnded());
    EXPECT_TRUE(platform::input().captured());
    EXPECT_EQ(n.remainingSeconds(), 0.0);
    EXPECT_EQ(events.back(), "opening") << "earned, paid when closed";
    n.close();
    EXPECT_FALSE(n.videoOnShow());
    EXPECT_FALSE(platform::input().captured());
    // The reward comes before "closed", so a handler that requests the next ad on closing runs
    // after the payment.
    EXPECT_EQ(events, (std::vector<std::string>{"failed-show", "opening", "closed", "opening", "reward", "closed"}));
}

TEST_F(AdsNetwork, BannerPlacementIsReadyAfterItsDelay) {
    auto& n = platform::ads::network();
    n.bannerReadyAfterSeconds = 1.0;
    n.bannerInitialize("1234567", true);
    EXPECT_FALSE(n.bannerPlacementReady("banner"));
    n.bannerShow("banner");
    EXPECT_FALSE(n.bannerShown()) << "a placement that is not ready shows nothing";
    // A step of just the configured delay has to be enough. bannerShow is then called again, as
    // the earlier call showed nothing.
    step(1.0);
    EXPECT_TRUE(n.bannerPlacementReady("banner"));
    n.bannerShow("banner");
    EXPECT_TRUE(n.bannerShown());
}

}  // namespace

#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/registerAds.hpp"
#include "platform/ads/AdSettings.hpp"
#include "platform/ads/Ads.hpp"
#include "tests/support/SceneTest.hpp"

namespace testkit {

/// A headless scene with the ad network ticking in the input phase and the ad settings read from a file
/// written by the test (fill, a load after 0.5 s, 5 s videos, the banner ready after 1 s unless changed).
class AdsSceneTest : public SceneTest {
protected:
    static constexpr const char* kUnitId = "ca-app-pub-0000000000000000/2000000002";
    static constexpr const char* kGameId = "2000002";

    void SetUp() override {
        SceneTest::SetUp();
        game::registerAds();
        configure("");
    }
    /// Writes and loads the ad settings; `extra` adds or overrides behaviour lines.
    void configure(const std::string& extra) {
        const std::string file = (std::filesystem::path(scenesDir()) / "ads.yaml").string();
        std::ofstream(file) << "rewardedUnitId: \"" << kUnitId << "\"\nbannerGameId: \"" << kGameId << "\"\n"
                            << (extra.empty() ? "loadDelaySeconds: 0.5\nvideoSeconds: 5\nbannerReadyAfterSeconds: 1\n"
                                              : extra);
        ASSERT_EQ(platform::ads::loadAdSettings(file), "");
        platform::ads::network().reset();
    }
    /// Starts `buildList` with the network ticking.
    void startWithAds(std::vector<std::string> buildList) {
        start(std::move(buildList));
        engine().addSystem(&m_ads);
    }
    platform::ads::AdsSystem m_ads;
};

}  // namespace testkit

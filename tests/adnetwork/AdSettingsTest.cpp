// The ad settings file: a good file sets the identifiers and the network's behaviour, which a reset keeps; a
// bad one is refused with its file, line and column and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ads/AdSettings.hpp"
#include "platform/ads/Ads.hpp"
#include "tests/support/SceneTest.hpp"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch directory and puts the process-wide ad network back afterwards, since
// settings loaded by one test would otherwise carry over into the next.
class AdSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testkit::scratchDir("dg-adsettings");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        // Configure comes before reset, because a reset goes back to whatever was configured last.
        platform::ads::network().configure({});
        platform::ads::network().reset();
    }
    // Writes over the same ads.yaml on each call. The stream is a temporary, so it is flushed and
    // closed at the end of its statement, before a test loads the file.
    std::string write(const std::string& text) {
        const std::string f = (fs::path(m_dir) / "ads.yaml").string();
        std::ofstream(f) << text;
        return f;
    }
    std::string m_dir;
};

// Also the starting point of the refusal test: the game id 3000003 and the delay 0.25 have to
// survive every bad file.
const char* kGood =
    "rewardedUnitId: \"ca-app-pub-0000000000000000/3000000003\"\n"
    "bannerGameId: \"3000003\"\n"
    "fill: false\n"
    "loadError: \"Timeout\"\n"
    "loadDelaySeconds: 0.25\n"
    "videoSeconds: 3\n"
    "bannerReadyAfterSeconds: 2\n";

// Pins no values, only that the file loads and names both identifiers, so the identifiers can be
// changed without touching this test.
TEST_F(AdSettingsFile, TheShippedFileLoads) {
    EXPECT_EQ(platform::ads::loadAdSettings(std::string(DG_SOURCE_ROOT) + "/scenes/ads.yaml"), "");
    EXPECT_FALSE(platform::ads::adSettings().rewardedUnitId.empty());
    EXPECT_FALSE(platform::ads::adSettings().bannerGameId.empty());
}

TEST_F(AdSettingsFile, AGoodFileConfiguresTheNetworkAlsoAfterAReset) {
    ASSERT_EQ(platform::ads::loadAdSettings(write(kGood)), "");
    EXPECT_EQ(platform::ads::adSettings().rewardedUnitId, "ca-app-pub-0000000000000000/3000000003");
    EXPECT_EQ(platform::ads::adSettings().bannerGameId, "3000003");
    platform::ads::Network& n = platform::ads::network();
    // Disturbs the network on purpose, with a forced success and a delay of 9 s, so that the
    // checks after the reset show values being restored and not merely left alone.
    n.answerNextLoads(true, "");
    n.loadDelaySeconds = 9;
    n.reset();
    EXPECT_DOUBLE_EQ(n.loadDelaySeconds, 0.25);
    EXPECT_DOUBLE_EQ(n.videoSeconds, 3.0);
    EXPECT_DOUBLE_EQ(n.bannerReadyAfterSeconds, 2.0);
    std::string failed;
    platform::ads::RewardedAd ad("unit");
    ad.onFailedToLoad = [&](const std::string& e) { failed = e; };
    ad.load({});
    // One tick of 0.3 s passes the configured delay of 0.25 s, so the answer arrives within it.
    n.tick(0.3);
    EXPECT_EQ(failed, "Timeout") << "fill: false makes loads fail with the configured error";
}

TEST_F(AdSettingsFile, ABadFileIsRefusedWithWhereAndWhyAndChangesNothing) {
    ASSERT_EQ(platform::ads::loadAdSettings(write(kGood)), "");
    const std::string ids = "rewardedUnitId: \"ca-app-pub-1/2\"\nbannerGameId: \"7\"\n";
    struct Case {
        std::string text;
        std::string where;  // ":line:column:" (empty: no position for this error)
        std::string why;
    };
    // Columns count from 1 and point at the value, even for an unknown key: rewardedUnitId has 14
    // characters, then come a colon and a space, so its value starts at column 17. A missing key
    // has no place of its own and is reported at 1:1.
    const Case cases[] = {
        {"rewardedUnitId: \"my-unit\"\nbannerGameId: \"7\"\n", ":1:17:", "ca-app-pub-DIGITS/DIGITS"},
        {"rewardedUnitId: \"ca-app-pub-1/\"\nbannerGameId: \"7\"\n", ":1:17:", "ca-app-pub-DIGITS/DIGITS"},
        {"rewardedUnitId: \"ca-app-pub-1/2\"\nbannerGameId: \"7a\"\n", ":2:15:", "numeric"},
        {"rewardedUnitId: \"ca-app-pub-1/2\"\n", ":1:1:", "bannerGameId is missing"},
        {"bannerGameId: \"7\"\n", ":1:1:", "rewardedUnitId is missing"},
        {ids + "fil: true\n", ":3:6:", "unknown key \"fil\""},  // a typo names the known keys
        {ids + "fill: maybe\n", ":3:7:", "true or false"},
        {ids + "loadDelaySeconds: -1\n", ":3:19:", ">= 0"},
        {ids + "videoSeconds: .nan\n", ":3:15:", "finite"},
        {ids + "bannerGameId: \"8\"\n", "", "duplicate"},
        {"- rewardedUnitId\n", ":1:1:", "is a map"},
        {"", ":1:1:", "is a map"},    // an empty file: its first line
        {ids + "fill: [\n", "", ""},  // YAML syntax
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string f = write(c.text);
        const std::string err = platform::ads::loadAdSettings(f);
        ASSERT_FALSE(err.empty());
        EXPECT_NE(err.find("ads.yaml"), std::string::npos) << err;
        if (!c.where.empty()) {
            EXPECT_NE(err.find("ads.yaml" + c.where), std::string::npos) << err;
        }
        if (!c.why.empty()) {
            EXPECT_NE(err.find(c.why), std::string::npos) << err;
        }
        // Several cases carry the valid game id 7 ahead of their bad line, so a loader that stored
        // values as it went would be caught here.
        EXPECT_EQ(platform::ads::adSettings().bannerGameId, "3000003");
        EXPECT_DOUBLE_EQ(platform::ads::network().loadDelaySeconds, 0.25);
    }
    // A file that was never written fails at the read, before there is any text to give a position
    // in.
    EXPECT_NE(platform::ads::loadAdSettings((fs::path(m_dir) / "none.yaml").string()).find("cannot read"),
              std::string::npos);
}

}  // namespace

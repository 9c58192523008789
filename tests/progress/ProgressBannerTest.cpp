// The garage's banner about the saved progress, on the real garage: what each state of the store file shows,
// in the player's language, and that a closed banner stays closed until something new happens.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/registerGame.hpp"
#include "garage/Customize.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/support/Find.hpp"
#include "tests/support/SceneTest.hpp"

namespace fs = std::filesystem;

namespace {

/// A store file with a player's coins, closed and whole.
void writeStore(const fs::path& db) {
    {
        auto s = platform::Store::open(db.string());
        s->setInt("Money", 5000);
        s->setInt("Niva", 1);
        ASSERT_TRUE(s->save());
    }
    ASSERT_FALSE(fs::exists(db.string() + "-wal"));
}

void runSql(const fs::path& db, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

struct BannerCase {
    const char* name;
    /// Makes the store file before the game starts; may return a store to hold open while the game runs.
    std::function<std::unique_ptr<platform::Store>(const fs::path& db)> prepare;
    const char* headline;  ///< Message key of the first line; null: no banner.
    const char* detail;    ///< Message key of the second line.
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

const BannerCase kCases[] = {
    {"AHealthyFile",
     [](const fs::path& db) {
         writeStore(db);
         return std::unique_ptr<platform::Store>();
     },
     nullptr, nullptr},
    {"AnotherCopyRunning",
     [](const fs::path& db) {
         writeStore(db);
         auto other = platform::Store::open(db.string());  // the first copy holds the file
         EXPECT_EQ(other->getInt("Money", 0), 5000);
         return other;
     },
     "progress.otherCopy", "progress.otherCopyDetail"},
    {"AnUnreadableFile",
     [](const fs::path& db) {
         std::ofstream(db, std::ios::binary) << "Money=5000\n";
         return std::unique_ptr<platform::Store>();
     },
     "progress.movedAside", "progress.movedAsideDetail"},
    {"OneValueThatCannotBeRead",
     [](const fs::path& db) {
         writeStore(db);
         runSql(db, "UPDATE prefs SET ival = 'abc' WHERE key = 'Niva'");
         return std::unique_ptr<platform::Store>();
     },
     "progress.salvaged", "progress.salvagedDetail"},
};

class GarageBanner : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerGame();
        platform::log().setEcho(false);
        m_dir = testkit::scratchDir("dg-banner");
    }
    void TearDown() override {
        m_rt.reset();
        m_holder.reset();
        platform::Registry::instance().resetStatics();
        platform::messages().setLanguage(0);
        platform::log().setEcho(true);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path db() const { return fs::path(m_dir) / "progress.db"; }
    void start() {
        platform::RuntimeOptions o;
        o.rootDir = DG_SOURCE_ROOT;
        o.dataDir = m_dir;
        m_rt = std::make_unique<platform::Runtime>(o);
        ASSERT_EQ(m_rt->start(), "");
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) m_rt->frame();
    }
    platform::Object& box() { return testkit::objectAt(*m_rt->engine().scene(), "/Canvas/ProgressBanner/Box"); }
    std::string line(const char* name) {
        return testkit::componentAt<platform::Label>(*m_rt->engine().scene(),
                                                     std::string("/Canvas/ProgressBanner/Box/") + name)
            .text;
    }
    platform::Button& closeButton() {
        return testkit::componentAt<platform::Button>(*m_rt->engine().scene(), "/Canvas/ProgressBanner/Box/Close");
    }
    /// The name of the one old file kept aside in the data folder, or empty.
    std::string keptCopy() const {
        std::string found;
        for (const auto& e : fs::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) found = name;
        }
        return found;
    }

    std::string m_dir;
    std::unique_ptr<platform::Store> m_holder;
    std::unique_ptr<platform::Runtime> m_rt;
};

class ProgressBannerTest : public GarageBanner, public ::testing::WithParamInterface<BannerCase> {};

INSTANTIATE_TEST_SUITE_P(States, ProgressBannerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BannerCase>& i) { return std::string(i.param.name); });

TEST_P(ProgressBannerTest, NamesTheCauseAndTheFolderInEveryLanguageUntilClosed) {
    const BannerCase& c = GetParam();
    m_holder = c.prepare(db());
    ASSERT_NO_FATAL_FAILURE(start());
    if (c.headline == nullptr) {
        EXPECT_FALSE(box().activeSelf());
        EXPECT_EQ(game::PlayerPrefsManager::money, 5000);
        return;
    }
    ASSERT_TRUE(box().activeSelf());
    const std::string kept = keptCopy();
    for (int lang = 0; lang < platform::Messages::kLanguageCount; ++lang) {
        SCOPED_TRACE(platform::Messages::languageCode(lang));
        platform::messages().setLanguage(lang);
        frames(1);
        const auto& m = platform::messages();
        EXPECT_EQ(line("Message"), m.text(c.headline, lang));
        EXPECT_EQ(line("Detail"), platform::fillMessage(m.text(c.detail, lang), {{"file", kept}}));
        EXPECT_EQ(line("Folder"), platform::fillMessage(m.text("progress.folder", lang), {{"folder", m_dir}}));
    }
    // Where an old file was kept, the banner names it; it holds the player's bytes (the store tests check them).
    if (std::string(c.headline) != "progress.otherCopy") {
        EXPECT_FALSE(kept.empty());
        EXPECT_NE(line("Detail").find(kept), std::string::npos);
    }

    // It covers no tool: customize mode hides it, the home view shows it again.
    auto& customize = testkit::componentAt<game::Customize>(*m_rt->engine().scene(), "/Customize");
    customize.CustomizeClick();
    frames(1);
    EXPECT_FALSE(box().activeInHierarchy());
    customize.onClickHomeButton();
    frames(1);
    EXPECT_TRUE(box().activeInHierarchy());

    // Closed, it stays closed in the garage loaded again, and comes back in the next run only if still due.
    EXPECT_TRUE(closeButton().click());
    EXPECT_FALSE(box().activeSelf());
    ASSERT_EQ(m_rt->engine().loadNow("mainmenu"), "");
    frames(2);
    EXPECT_FALSE(box().activeSelf());
    ASSERT_EQ(m_rt->relaunch(), "");
    frames(2);
    EXPECT_EQ(box().activeSelf(), std::string(c.headline) == "progress.otherCopy");
}

TEST_F(GarageBanner, TheSecondCopyNamesItsCauseInTheGamesOwnWordsAndLeavesTheFileAlone) {
    m_holder = kCases[1].prepare(db());
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(line("Message"), "Another copy of the game is running: progress is not saved in this one");
    EXPECT_EQ(line("Folder"), "Folder: " + m_dir);
    // Nothing of this copy reaches the file the first copy holds.
    game::PlayerPrefsManager::money = 1;
    game::PlayerPrefsManager::UpdateCoins();
    m_rt.reset();
    EXPECT_EQ(m_holder->getInt("Money", 0), 5000);
    m_holder.reset();
    EXPECT_EQ(platform::Store::open(db().string())->getInt("Money", 0), 5000);
}

/// Saves that start failing while the game runs show the banner, also after it was closed for an older cause,
/// and it goes away when saving works again.
TEST(ProgressBannerSaves, AFailingSaveShowsTheBannerAndASaveThatWorksAgainHidesIt) {
    game::registerGame();
    platform::log().setEcho(false);
    const std::string dir = testkit::scratchDir("dg-banner-saves");
    const fs::path data = fs::path(dir) / "data";
    platform::RuntimeOptions o;
    o.rootDir = DG_SOURCE_ROOT;
    o.dataDir = data.string();
    platform::Runtime rt(o);
    ASSERT_EQ(rt.start(), "");
    rt.frame();
    platform::Object& box = testkit::objectAt(*rt.engine().scene(), "/Canvas/ProgressBanner/Box");
    EXPECT_FALSE(box.activeSelf());

    // The folder is replaced by a file: the next save cannot reach it.
    fs::remove_all(data);
    std::ofstream(data) << "in the way";
    game::PlayerPrefsManager::money = 700;
    game::PlayerPrefsManager::UpdateCoins();
    rt.frame();
    ASSERT_TRUE(box.activeSelf());
    auto& message = testkit::componentAt<platform::Label>(*rt.engine().scene(), "/Canvas/ProgressBanner/Box/Message");
    EXPECT_EQ(message.text, platform::messages().text("progress.saveFailed"));

    fs::remove(data);
    game::PlayerPrefsManager::money = 800;
    game::PlayerPrefsManager::UpdateCoins();
    rt.frame();
    EXPECT_FALSE(box.activeSelf());
    rt.stop();
    EXPECT_EQ(platform::Store::open((data / "progress.db").string())->getInt("Money", 0), 800);
    platform::Registry::instance().resetStatics();
    platform::log().setEcho(true);
    fs::remove_all(dir);
}

}  // namespace

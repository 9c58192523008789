// The game starts on a store file it cannot read: the file is moved aside, never deleted, and the garage opens
// with empty progress that is saved again from the first change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/Store.hpp"
#include "progress/Hack.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/support/SceneTest.hpp"

namespace fs = std::filesystem;

namespace {

struct Garbage {
    const char* name;
    std::string bytes;
};

void PrintTo(const Garbage& g, std::ostream* os) { *os << g.name; }

class CorruptStoreAtStart : public ::testing::TestWithParam<Garbage> {};

TEST_P(CorruptStoreAtStart, IsMovedAsideAndTheGarageOpensEmpty) {
    game::registerGame();
    platform::log().setEcho(false);
    const std::string dir = testkit::scratchDir("dg-corrupt");
    const fs::path db = fs::path(dir) / "progress.db";
    std::ofstream(db, std::ios::binary) << GetParam().bytes;

    platform::RuntimeOptions options;
    options.rootDir = DG_SOURCE_ROOT;
    options.dataDir = dir;
    platform::Runtime rt(options);
    ASSERT_EQ(rt.start(), "");
    EXPECT_EQ(rt.engine().scene()->name(), "mainmenu");
    EXPECT_EQ(game::PlayerPrefsManager::money, 0);

    // The old bytes are kept beside the new file, and one log line names both.
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0 && e.path().extension() != ".db-wal" &&
            e.path().string().find("-wal") == std::string::npos && e.path().string().find("-shm") == std::string::npos)
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, GetParam().bytes);
    bool named = false;
    for (const auto& l : platform::log().lines())
        if (l.text.find(db.string()) != std::string::npos && l.text.find(aside[0].string()) != std::string::npos)
            named = true;
    EXPECT_TRUE(named);

    // Progress works again at once and survives a restart.
    game::PlayerPrefsManager::money = 500;
    game::PlayerPrefsManager::UpdateCoins();
    EXPECT_EQ(rt.relaunch(), "");
    EXPECT_EQ(game::PlayerPrefsManager::money, 500);
    rt.stop();
    fs::remove_all(dir);
    platform::log().setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptStoreAtStart,
                         ::testing::Values(Garbage{"RandomBytes", std::string("\x13\x99\xfe garbage \x01\x02", 14)},
                                           Garbage{"TruncatedHeader", std::string("SQLite format 3\0\x10\x00", 18)},
                                           Garbage{"Text", "Money=2000\nNiva=1\n"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

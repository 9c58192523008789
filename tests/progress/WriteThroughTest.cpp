// The update operations of the four progress classes: each writes its own key through, reads it back into its
// own mirror field, saves, and touches nothing else. The table is every integer key of the stored progress.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// One row ties together the names under which a saved value is known and the C++ variable that
// holds it. The strings drive the registry and the store, while the pointer reaches the variable
// directly, so a test can write by one route and read by the other. A name that does not match its
// registration exactly makes the row fail.
struct Key {
    const char* cls;
    const char* field;
    const char* key;
    // Spelled as registered, which can differ from both the field and the key: money is stored as
    // Money but written by UpdateCoins, and isBlack by UpdateIBlack.
    const char* op;
    // What Load must leave in the field when the store has no such key: 1 for diskData and
    // diskDataN, 0 in the other rows.
    int loadDefault;
    // Points at the static variable itself, so it stays valid across store changes and registry
    // resets.
    int* mirror;
};

// Each key may appear in one row only: a second row for it would count as a foreign key and fail
// the test below. A new integer key needs a row here, or stray writes to it go unnoticed.
const Key kKeys[] = {
    {"PlayerPrefsManager", "money", "Money", "UpdateCoins", 0, &game::PlayerPrefsManager::money},
    {"PlayerPrefsManager", "test1", "Niva", "UpdateNiva", 0, &game::PlayerPrefsManager::test1},
    {"PlayerPrefsManager", "red", "Red", "UpdateRed", 0, &game::PlayerPrefsManager::red},
    {"PlayerPrefsManager", "black", "Black", "UpdateBlack", 0, &game::PlayerPrefsManager::black},
    {"PlayerPrefsManager", "green", "Green", "UpdateGreen", 0, &game::PlayerPrefsManager::green},
    {"PlayerPrefsManager", "yellow", "Yellow", "UpdateYellow", 0, &game::PlayerPrefsManager::yellow},
    {"PlayerPrefsManager", "redNiva", "RedNiva", "UpdateRedNiva", 0, &game::PlayerPrefsManager::redNiva},
    {"PlayerPrefsManager", "blackNiva", "BlackNiva", "UpdateBlackNiva", 0, &game::PlayerPrefsManager::blackNiva},
    {"PlayerPrefsManager", "greenNiva", "GreenNiva", "UpdateGreenNiva", 0, &game::PlayerPrefsManager::greenNiva},
    {"PlayerPrefsManager", "yellowNiva", "YellowNiva", "UpdateYellowNiva", 0, &game::PlayerPrefsManager::yellowNiva},
    {"PlayerPrefsBoolCoolor", "isRed", "IsRed", "UpdateIsRed", 0, &game::PlayerPrefsBoolCoolor::isRed},
    {"PlayerPrefsBoolCoolor", "isWhite", "IsWhite", "UpdateIsWhite", 0, &game::PlayerPrefsBoolCoolor::isWhite},
    {"PlayerPrefsBoolCoolor", "isBlack", "IsBlack", "UpdateIBlack", 0, &game::PlayerPrefsBoolCoolor::isBlack},
    {"PlayerPrefsBoolCoolor", "isGreen", "IsGreen", "UpdateIsGreen", 0, &game::PlayerPrefsBoolCoolor::isGreen},
    {"PlayerPrefsBoolCoolor", "isYellow", "IsYellow", "UpdateIsYellow", 0, &game::PlayerPrefsBoolCoolor::isYellow},
    {"PlayerPrefsBoolCoolor", "isRedN", "IsRedN", "UpdateIsRedN", 0, &game::PlayerPrefsBoolCoolor::isRedN},
    {"PlayerPrefsBoolCoolor", "isWhiteN", "IsWhiteN", "UpdateIsWhiteN", 0, &game::PlayerPrefsBoolCoolor::isWhiteN},
    {"PlayerPrefsBoolCoolor", "isBlackN", "IsBlackN", "UpdateIBlackN", 0, &game::PlayerPrefsBoolCoolor::isBlackN},
    {"PlayerPrefsBoolCoolor", "isGreenN", "IsGreenN", "UpdateIsGreenN", 0, &game::PlayerPrefsBoolCoolor::isGreenN},
    {"PlayerPrefsBoolCoolor", "isYellowN", "IsYellowN", "UpdateIsYellowN", 0, &game::PlayerPrefsBoolCoolor::isYellowN},
    {"PlayerPrefsDisk", "disk1", "Disk1", "UpdateDisk1", 0, &game::PlayerPrefsDisk::disk1},
    {"PlayerPrefsDisk", "disk2", "Disk2", "UpdateDisk2", 0, &game::PlayerPrefsDisk::disk2},
    {"PlayerPrefsDisk", "disk3", "Disk3", "UpdateDisk3", 0, &game::PlayerPrefsDisk::disk3},
    {"PlayerPrefsDisk", "disk4", "Disk4", "UpdateDisk4", 0, &game::PlayerPrefsDisk::disk4},
    {"PlayerPrefsDisk", "disk5", "Disk5", "UpdateDisk5", 0, &game::PlayerPrefsDisk::disk5},
    {"PlayerPrefsDisk", "disk6", "Disk6", "UpdateDisk6", 0, &game::PlayerPrefsDisk::disk6},
    {"PlayerPrefsDisk", "diskData", "DiskData", "UpdateDiskData", 1, &game::PlayerPrefsDisk::diskData},
    {"PlayerPrefsDisk", "disk2N", "Disk2N", "UpdateDisk2N", 0, &game::PlayerPrefsDisk::disk2N},
    {"PlayerPrefsDisk", "disk3N", "Disk3N", "UpdateDisk3N", 0, &game::PlayerPrefsDisk::disk3N},
    {"PlayerPrefsDisk", "disk4N", "Disk4N", "UpdateDisk4N", 0, &game::PlayerPrefsDisk::disk4N},
    {"PlayerPrefsDisk", "disk5N", "Disk5N", "UpdateDisk5N", 0, &game::PlayerPrefsDisk::disk5N},
    {"PlayerPrefsDisk", "disk6N", "Disk6N", "UpdateDisk6N", 0, &game::PlayerPrefsDisk::disk6N},
    {"PlayerPrefsDisk", "diskDataN", "DiskDataN", "UpdateDiskDataN", 1, &game::PlayerPrefsDisk::diskDataN},
    {"PlayerPrefsDisk", "quality", "Quality", "UpdateQuality", 0, &game::PlayerPrefsDisk::quality},
    {"PlayerPrefsSpoiler", "spoiler1", "Spoiler1", "UpdateSpoiler1", 0, &game::PlayerPrefsSpoiler::spoiler1},
    {"PlayerPrefsSpoiler", "spoiler2", "Spoiler2", "UpdateSpoiler2", 0, &game::PlayerPrefsSpoiler::spoiler2},
    {"PlayerPrefsSpoiler", "spoiler3", "Spoiler3", "UpdateSpoiler3", 0, &game::PlayerPrefsSpoiler::spoiler3},
    {"PlayerPrefsSpoiler", "spoiler4", "Spoiler4", "UpdateSpoiler4", 0, &game::PlayerPrefsSpoiler::spoiler4},
    {"PlayerPrefsSpoiler", "spoiler5", "Spoiler5", "UpdateSpoiler5", 0, &game::PlayerPrefsSpoiler::spoiler5},
    {"PlayerPrefsSpoiler", "spoiler1N", "Spoiler1N", "UpdateSpoiler1N", 0, &game::PlayerPrefsSpoiler::spoiler1N},
    {"PlayerPrefsSpoiler", "spoiler2N", "Spoiler2N", "UpdateSpoiler2N", 0, &game::PlayerPrefsSpoiler::spoiler2N},
    {"PlayerPrefsSpoiler", "spoiler3N", "Spoiler3N", "UpdateSpoiler3N", 0, &game::PlayerPrefsSpoiler::spoiler3N},
    {"PlayerPrefsSpoiler", "spoiler4N", "Spoiler4N", "UpdateSpoiler4N", 0, &game::PlayerPrefsSpoiler::spoiler4N},
    {"PlayerPrefsSpoiler", "spoiler5N", "Spoiler5N", "UpdateSpoiler5N", 0, &game::PlayerPrefsSpoiler::spoiler5N},
    {"PlayerPrefsSpoiler", "spoilerData", "SpoilerData", "UpdateSpoilerData", 0,
     &game::PlayerPrefsSpoiler::spoilerData},
    {"PlayerPrefsSpoiler", "spoilerDataN", "SpoilerDataN", "UpdateSpoilerDataN", 0,
     &game::PlayerPrefsSpoiler::spoilerDataN},
};

/// The field as the registry (and so scripts) sees it.
int fieldOf(const Key& k) {
    const auto* t = platform::Registry::instance().find(k.cls);
    // Asking for an int limits the table to integer fields; the text plate number is checked
    // separately in the tests.
    return std::get<int>(t->staticField(k.field)->get());
}

// Gives each test its own folder and store file, and makes that store the current one, which the
// progress classes load from and save to. The mirrors are statics that outlive a test, so they are
// reset both before and after it.
class WriteThrough : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerGame();
        platform::log().setEcho(false);
        m_dir = testkit::scratchDir("dg-writethrough");
        m_path = (std::filesystem::path(m_dir) / "progress.db").string();
        m_store = platform::Store::open(m_path);
        platform::setCurrentStore(m_store.get());
        platform::Registry::instance().resetStatics();
    }
    void TearDown() override {
        // The current store is a plain pointer to what m_store owns, so it is cleared before the
        // store is destroyed.
        platform::setCurrentStore(nullptr);
        m_store.reset();
        platform::Registry::instance().resetStatics();
        // Comes after the store is closed, so that no open file is left in the folder being
        // removed.
        std::filesystem::remove_all(m_dir);
        platform::log().setEcho(true);
    }
    void callOp(const Key& k) {
        const auto* t = platform::Registry::instance().find(k.cls);
        // A failed ASSERT leaves only this helper, not the calling test; there the value checks
        // still run and report too.
        ASSERT_NE(t, nullptr) << k.cls;
        const auto* op = t->op(k.op);
        ASSERT_NE(op, nullptr) << k.cls << "." << k.op;
        // The operations are static, so there is no object to pass, and they take no arguments.
        op->invoke(nullptr, {});
    }
    // Reads all four classes from the current store, so a store must have been set before the
    // call.
    void loadAll() {
        for (const char* cls : {"PlayerPrefsManager", "PlayerPrefsBoolCoolor", "PlayerPrefsDisk", "PlayerPrefsSpoiler"})
            platform::Registry::instance().find(cls)->op("Load")->invoke(nullptr, {});
    }

    std::string m_dir;
    // Kept so that a test can close the store and open the same file again.
    std::string m_path;
    std::unique_ptr<platform::Store> m_store;
};

TEST_F(WriteThrough, EachUpdateWritesOnlyItsOwnKeyAndField) {
    for (const Key& k : kKeys) {
        SCOPED_TRACE(std::string(k.cls) + "." + k.op);
        m_store = platform::Store::open("");  // a fresh, empty store per key
        // The assignment above destroyed the previous store, so the pointer has to be renewed
        // before anything loads or saves.
        platform::setCurrentStore(m_store.get());
        platform::Registry::instance().resetStatics();
        // Brings every mirror to its load default, the state the inner loop expects of all fields
        // but the one under test.
        loadAll();
        *k.mirror = 7;  // assign the mirror field, then call its update operation
        callOp(k);
        // The values are chosen to tell failures apart: 7 is no field's default, and -1 appears
        // only if the key was never written.
        EXPECT_EQ(m_store->getInt(k.key, -1), 7);
        EXPECT_EQ(fieldOf(k), 7);
        for (const Key& other : kKeys) {
            // Rows are told apart by address, which works because both loops take references into
            // the same array.
            if (&other == &k) continue;
            // Tests for presence, not value, so even a default written under a foreign key is
            // caught. It also shows that loading stores nothing.
            EXPECT_FALSE(m_store->hasKey(other.key)) << other.key;
            EXPECT_EQ(fieldOf(other), other.loadDefault) << other.key;
        }
        // The plate is text and has no row in the table, so its key is checked by hand.
        EXPECT_FALSE(m_store->hasKey("Plate"));
    }
}

TEST_F(WriteThrough, LoadYieldsTheDefaultsOfAnEmptyStore) {
    loadAll();
    for (const Key& k : kKeys) EXPECT_EQ(fieldOf(k), k.loadDefault) << k.key;
    EXPECT_EQ(game::PlayerPrefsManager::plateNumber, "00-JJ-000");
}

TEST_F(WriteThrough, AnUpdatedValueIsInTheFileWhenTheGameStartsAgain) {
    game::PlayerPrefsManager::money = 1234;
    game::PlayerPrefsManager::UpdateCoins();
    // Letters outside ASCII check that the text comes back from the file unchanged.
    game::PlayerPrefsManager::plateNumber = "ТЕСТ-ə";
    game::PlayerPrefsManager::UpdatePlate();
    // The game holds its file alone while it runs; a new run opens it again. (Kills at any moment are the
    // store's own durability test.)
    platform::setCurrentStore(nullptr);
    // Needed as a step of its own: in the assignment below the right side runs first, so the file
    // would be opened again while the old store still held it.
    m_store.reset();
    m_store = platform::Store::open(m_path);
    platform::setCurrentStore(m_store.get());
    // Wipes the values left in memory, so that 1234 and the plate can only come from the file
    // through Load.
    platform::Registry::instance().resetStatics();
    game::PlayerPrefsManager::Load();
    EXPECT_EQ(game::PlayerPrefsManager::money, 1234);
    EXPECT_EQ(game::PlayerPrefsManager::plateNumber, "ТЕСТ-ə");
}

}  // namespace

#include "platform/store/Store.hpp"

#include "StoreTestSupport.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::Store;
using storetest::namesStartingWith;
using storetest::readBytes;
using storetest::storeLogLines;
using storetest::writeBytes;

namespace {

/// Runs each case on a store in memory and on a file store; for the file store, reload() saves, closes and
/// opens the file again, so every check after it reads what the file holds.
class StoreSemanticsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        platform::log().clear();
        m_store = Store::open(fileBacked() ? path() : "");
    }

    bool fileBacked() const { return GetParam(); }
    std::string path() const { return (m_folder.path() / "store.db").string(); }
    Store& store() { return *m_store; }

    void reload() {
        ASSERT_TRUE(m_store->save());
        if (!fileBacked()) return;
        m_store.reset();
        m_store = Store::open(path());
    }

    storetest::TempFolder m_folder;
    std::unique_ptr<Store> m_store;
};

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, StoreSemanticsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "File" : "Memory"; });

TEST_P(StoreSemanticsTest, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(store().hasKey("Money"));
    EXPECT_EQ(store().getInt("Money", 17), 17);
    EXPECT_EQ(store().getText("Plate", "00-JJ-000"), "00-JJ-000");
    reload();
    EXPECT_FALSE(store().hasKey("Money"));
    EXPECT_EQ(store().getInt("DiskData", 1), 1);
}

TEST_P(StoreSemanticsTest, SetIsVisibleAtOnceAndAfterReload) {
    store().setInt("Money", 250);
    store().setText("Plate", "77-AA-123");
    EXPECT_TRUE(store().hasKey("Money"));
    EXPECT_EQ(store().getInt("Money", 0), 250);
    EXPECT_EQ(store().getText("Plate", ""), "77-AA-123");
    store().setInt("Money", 280);
    EXPECT_EQ(store().getInt("Money", 0), 280);
    reload();
    EXPECT_EQ(store().getInt("Money", 0), 280);
    EXPECT_EQ(store().getText("Plate", ""), "77-AA-123");
    EXPECT_TRUE(storeLogLines().empty());
}

TEST_P(StoreSemanticsTest, SettingTheOtherKindReplacesTheValue) {
    store().setInt("Quality", 2);
    reload();
    store().setText("Quality", "high");
    // A get of the other kind yields the default, and the key is there once, as text.
    EXPECT_EQ(store().getInt("Quality", -1), -1);
    EXPECT_EQ(store().getText("Quality", "none"), "high");
    reload();
    EXPECT_EQ(store().getInt("Quality", -1), -1);
    EXPECT_EQ(store().getText("Quality", "none"), "high");
    store().setInt("Quality", 0);
    reload();
    EXPECT_EQ(store().getInt("Quality", -1), 0);
    EXPECT_EQ(store().getText("Quality", "none"), "none");
    EXPECT_TRUE(store().hasKey("Quality"));
}

TEST_P(StoreSemanticsTest, KeysAreCaseSensitive) {
    const std::vector<std::string> keys = {"Money", "money", "MONEY", "ə", "Ə", "Деньги", "деньги"};
    for (std::size_t i = 0; i < keys.size(); ++i) store().setInt(keys[i], static_cast<int>(i) + 1);
    reload();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store().getInt(keys[i], 0), static_cast<int>(i) + 1) << keys[i];
    EXPECT_FALSE(store().hasKey("mOney"));
}

TEST_P(StoreSemanticsTest, KeysAndValuesRoundTripByteForByte) {
    struct Case {
        std::string key;
        bool isText;
        int intValue;
        std::string textValue;
    };
    const std::vector<Case> cases = {
        {"Plate", true, 0, "Ə-AZ-777"},                                       // Latin-Extended letters
        {"Номер", true, 0, "Привет, мир"},                                    // Cyrillic key and value
        {"it's", true, 0, "say \"hi\"; it's"},                                // quotes of both kinds
        {"'); DROP TABLE prefs; --", true, 0, "x'); DELETE FROM prefs; --"},  // SQL as a key and a value
        {"%_*?", true, 0, "%"},                                               // LIKE and glob wildcards
        {"", true, 0, ""},                                                    // empty key, empty text
        {std::string("a\0b", 3), true, 0, std::string("\0\0z", 3)},           // embedded NUL bytes
        {"a", true, 0, std::string(20000, 'w')},                              // a text longer than a page
        {"Min", false, INT_MIN, ""},                                          // integer extremes
        {"Max", false, INT_MAX, ""},
        {"Negative", false, -30, ""},
    };
    for (const Case& c : cases) {
        if (c.isText) store().setText(c.key, c.textValue);
        else store().setInt(c.key, c.intValue);
    }
    reload();
    for (const Case& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        ASSERT_TRUE(store().hasKey(c.key));
        if (c.isText) EXPECT_EQ(store().getText(c.key, "default"), c.textValue);
        else EXPECT_EQ(store().getInt(c.key, 12345), c.intValue);
    }
    // "a" and "a\0b" are different keys, and the SQL-looking texts did not touch the table.
    EXPECT_FALSE(store().hasKey(std::string("a\0", 2)));
    store().setInt("after", 1);
    reload();
    EXPECT_EQ(store().getInt("after", 0), 1);
    EXPECT_EQ(store().getText("Plate", ""), "Ə-AZ-777");
}

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::log().clear(); }

    fs::path folder() const { return m_folder.path() / "data" / "driftgarage"; }
    std::string path() const { return (folder() / "store.db").string(); }
    /// Names of the files moved aside, without the SQLite files that moved with them.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : namesStartingWith(folder(), "store.db.corrupt-")) {
            const auto ends = [&name](const std::string& suffix) {
                return name.size() > suffix.size() &&
                       name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
            };
            if (!ends("-wal") && !ends("-shm") && !ends("-journal")) names.push_back(name);
        }
        return names;
    }

    storetest::TempFolder m_folder;
};

TEST_F(StoreFileTest, OpenCreatesTheFolderAndOnlySavedValuesReachTheFile) {
    {
        auto s = Store::open(path());
        EXPECT_EQ(s->path(), path());
        s->setInt("Money", 100);
        s->setText("Plate", "01-AB-234");
        ASSERT_TRUE(s->save());
        s->setInt("Money", 130);  // not saved
        s->setInt("Niva", 1);     // not saved
    }
    EXPECT_TRUE(fs::is_regular_file(path()));
    // The file is in WAL mode (header bytes 18 and 19 are 2).
    const std::string header = readBytes(path()).substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);

    auto s = Store::open(path());
    EXPECT_EQ(s->getInt("Money", 0), 100);
    EXPECT_EQ(s->getText("Plate", ""), "01-AB-234");
    EXPECT_FALSE(s->hasKey("Niva"));
    EXPECT_TRUE(storeLogLines().empty());
}

TEST_F(StoreFileTest, AnEmptyFileIsAnEmptyStore) {
    fs::create_directories(folder());
    writeBytes(path(), "");
    auto s = Store::open(path());
    EXPECT_FALSE(s->hasKey("Money"));
    s->setInt("Money", 5);
    EXPECT_TRUE(s->save());
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(storeLogLines().empty());
}

TEST_F(StoreFileTest, MemoryOnlyStoreHasNoPathAndSaves) {
    auto s = Store::open("");
    EXPECT_TRUE(s->path().empty());
    s->setInt("Money", 3);
    EXPECT_TRUE(s->save());
    EXPECT_EQ(s->getInt("Money", 0), 3);
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(StoreFileTest, AStoreInUseIsLeftAloneBySecondOpen) {
    auto first = Store::open(path());
    first->setInt("Money", 70);
    ASSERT_TRUE(first->save());

    // A second copy of the game: the file is locked, which says nothing bad about it.
    auto second = Store::open(path());
    EXPECT_TRUE(second->path().empty());
    EXPECT_TRUE(asideFiles().empty());
    const std::vector<std::string> lines = storeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("locked"), std::string::npos) << lines[0];
    EXPECT_EQ(second->status().opened, platform::StoreStatus::Opened::MemoryOnly);
    EXPECT_TRUE(second->status().otherCopyRunning);
    EXPECT_FALSE(first->status().otherCopyRunning);

    first->setInt("Money", 80);
    EXPECT_TRUE(first->save());
    first.reset();
    second.reset();
    EXPECT_EQ(Store::open(path())->getInt("Money", 0), 80);
}

// --- Files that are not a readable store -----------------------------------------------------------------

/// Writes a real store holding a few values, as one self-contained file.
void writeGoodStore(const std::string& path) {
    {
        auto s = Store::open(path);
        for (int i = 0; i < 40; ++i) s->setInt("Key" + std::to_string(i), i);
        s->setText("Plate", std::string(3000, 'p'));
        ASSERT_TRUE(s->save());
    }
    // The close folded the WAL back into the file; the WAL is kept for reuse but holds nothing the file lacks.
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

struct BadFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class StoreBadFileTest : public StoreFileTest, public ::testing::WithParamInterface<BadFileCase> {};

const BadFileCase kBadFiles[] = {
    // Cut inside the 100-byte header.
    {"TruncatedHeader",
     [](const std::string& path) {
         writeGoodStore(path);
         fs::resize_file(path, 50);
     }},
    // Only the first page is left: the table's pages are gone.
    {"TruncatedToFirstPage",
     [](const std::string& path) {
         writeGoodStore(path);
         fs::resize_file(path, 4096);
     }},
    // Noise where the table's root page was.
    {"DamagedPage",
     [](const std::string& path) {
         writeGoodStore(path);
         std::string bytes = readBytes(path);
         ASSERT_GE(bytes.size(), 8192u);
         bytes.replace(4096, 4096, randomBytes(4096, 7));
         writeBytes(path, bytes);
     }},
    {"RandomBytes", [](const std::string& path) { writeBytes(path, randomBytes(5000, 11)); }},
    {"ShortText", [](const std::string& path) { writeBytes(path, "Money=100\n"); }},
    // A healthy SQLite database of some other program.
    {"OtherProgramsDatabase",
     [](const std::string& path) {
         runSql(path, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1, 'x');");
     }},
    // Our own file, written by a later version of the game.
    {"NewerFormat",
     [](const std::string& path) {
         writeGoodStore(path);
         runSql(path, "PRAGMA user_version = 2");
     }},
    {"Folder",
     [](const std::string& path) {
         fs::create_directories(path);
         writeBytes(fs::path(path) / "inside.txt", "kept");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFileCase>& param) { return param.param.name; });

TEST_P(StoreBadFileTest, IsMovedAsideWithOneLogLineAndAnEmptyStoreWorks) {
    fs::create_directories(folder());
    ASSERT_NO_FATAL_FAILURE(GetParam().make(path()));
    ASSERT_FALSE(fs::exists(path() + "-wal"));
    const bool isFolder = fs::is_directory(path());
    const std::string original = isFolder ? std::string() : readBytes(path());
    platform::log().clear();

    auto s = Store::open(path());
    EXPECT_EQ(s->path(), path());
    EXPECT_FALSE(s->hasKey("Key3"));
    EXPECT_FALSE(s->hasKey("notes"));

    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    const fs::path asidePath = folder() / aside[0];
    if (isFolder) {
        EXPECT_EQ(readBytes(asidePath / "inside.txt"), "kept");
    } else {
        EXPECT_EQ(readBytes(asidePath), original);
    }

    const std::vector<std::string> lines = storeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path() + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(asidePath.string()), std::string::npos) << lines[0];

    s->setInt("Money", 42);
    ASSERT_TRUE(s->save());
    s.reset();
    s = Store::open(path());
    EXPECT_EQ(s->getInt("Money", 0), 42);
    EXPECT_EQ(storeLogLines().size(), 1u);
}

TEST_F(StoreFileTest, ABadFileMovedAsideNeverReplacesAnEarlierOne) {
    fs::create_directories(folder());
    writeBytes(path(), randomBytes(3000, 1));
    Store::open(path());
    writeBytes(path(), randomBytes(3000, 2));
    Store::open(path());

    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(folder() / aside[0]), readBytes(folder() / aside[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {randomBytes(3000, 1), randomBytes(3000, 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(StoreFileTest, AFolderThatCannotBeCreatedGivesAMemoryStore) {
    fs::create_directories(m_folder.path() / "data");
    writeBytes(folder(), "a file where the folder should be");
    auto s = Store::open(path());
    EXPECT_TRUE(s->path().empty());
    s->setInt("Money", 9);
    EXPECT_TRUE(s->save());
    EXPECT_EQ(s->getInt("Money", 0), 9);
    EXPECT_EQ(readBytes(folder()), "a file where the folder should be");
    const std::vector<std::string> lines = storeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
}

// --- Salvage: values or a table that cannot be read ------------------------------------------------------

/// Our own file with a progressed player's values, as one self-contained file.
void writePlayerStore(const std::string& path) {
    {
        auto s = Store::open(path);
        s->setInt("Money", 5000);
        s->setInt("Niva", 1);
        s->setInt("Red", 1);
        s->setText("Plate", "KEEP-ME");
        ASSERT_TRUE(s->save());
    }
    fs::remove(path + "-wal");
}

/// Writes the player's store at the fixture's path, applies `sql` to it and returns the damaged file's bytes,
/// with the log cleared for what the store says of it.
class StoreDamagedFileTest : public StoreFileTest {
protected:
    std::string damagedPlayerStore(const char* sql) {
        fs::create_directories(folder());
        writePlayerStore(path());
        runSql(path(), sql);
        platform::log().clear();
        return readBytes(path());
    }
};

struct SalvageCase {
    const char* name;
    const char* sql;      ///< Damage done to the file.
    const char* dropped;  ///< The key whose value is dropped.
    const char* shown;    ///< What the log line shows of its content.
};

void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.name; }

class StoreSalvageTest : public StoreDamagedFileTest, public ::testing::WithParamInterface<SalvageCase> {};

const SalvageCase kSalvageCases[] = {
    {"TextInAnInteger", "UPDATE prefs SET ival = 'abc' WHERE key = 'Niva'", "Niva", "'abc'"},
    {"IntegerOutOfRange", "UPDATE prefs SET ival = 2147483648 WHERE key = 'Money'", "Money", "2147483648"},
    {"RealNumber", "UPDATE prefs SET ival = 1.5 WHERE key = 'Red'", "Red", "1.5"},
    {"UnknownKind", "UPDATE prefs SET kind = 7 WHERE key = 'Niva'", "Niva", "7"},
    {"TextWithoutText", "UPDATE prefs SET tval = NULL WHERE key = 'Plate'", "Plate", "nothing"},
    {"BinaryText", "UPDATE prefs SET tval = X'00FF' WHERE key = 'Plate'", "Plate", "2 bytes of binary data"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreSalvageTest, ::testing::ValuesIn(kSalvageCases),
                         [](const ::testing::TestParamInfo<SalvageCase>& param) { return param.param.name; });

TEST_P(StoreSalvageTest, DropsTheBadValueAloneKeepsTheFileAsItWasAndSavesIntoARepairedOne) {
    const SalvageCase& c = GetParam();
    std::string original;
    ASSERT_NO_FATAL_FAILURE(original = damagedPlayerStore(c.sql));

    auto s = Store::open(path());
    EXPECT_EQ(s->path(), path());
    EXPECT_FALSE(s->hasKey(c.dropped));
    const std::string dropped = c.dropped;
    if (dropped != "Money") {
        EXPECT_EQ(s->getInt("Money", 0), 5000);
    }
    if (dropped != "Niva") {
        EXPECT_EQ(s->getInt("Niva", 0), 1);
    }
    if (dropped != "Red") {
        EXPECT_EQ(s->getInt("Red", 0), 1);
    }
    if (dropped != "Plate") {
        EXPECT_EQ(s->getText("Plate", ""), "KEEP-ME");
    }

    // The file as it was is kept beside, byte for byte.
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(folder() / aside[0]), original);

    // One line names the key and what it held, one says where the old file went.
    const std::vector<std::string> lines = storeLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"" + dropped + "\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.shown), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find((folder() / aside[0]).string()), std::string::npos) << lines[1];

    const platform::StoreStatus status = s->status();
    EXPECT_EQ(status.opened, platform::StoreStatus::Opened::Salvaged);
    EXPECT_EQ(status.keptCopy, aside[0]);
    EXPECT_EQ(status.folder, folder().string());
    EXPECT_EQ(status.droppedKeys, std::vector<std::string>{dropped});
    EXPECT_FALSE(status.savesFailing);

    // The repaired file already holds the kept values, and later saves go on into it.
    s.reset();
    platform::log().clear();
    s = Store::open(path());
    EXPECT_TRUE(storeLogLines().empty());
    EXPECT_EQ(s->status().opened, platform::StoreStatus::Opened::Fine);
    if (dropped != "Plate") {
        EXPECT_EQ(s->getText("Plate", ""), "KEEP-ME");
    }
    s->setInt(c.dropped, 2);
    ASSERT_TRUE(s->save());
    s.reset();
    s = Store::open(path());
    EXPECT_EQ(s->getInt(c.dropped, 0), 2);
    EXPECT_EQ(asideFiles().size(), 1u);
}

struct TableCase {
    const char* name;
    const char* sql;
    std::vector<const char*> kept;  ///< Keys whose values survive (all of them hold their own name's value).
};

class StoreTableRepairTest : public StoreDamagedFileTest, public ::testing::WithParamInterface<TableCase> {};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

const TableCase kTableCases[] = {
    {"Missing", "DROP TABLE prefs", {}},
    {"OtherColumns",
     "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('Money', '7')",
     {}},
    // Our columns without the key: every save would fail on it. The first of two values of a key is kept.
    {"NoKey",
     "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, kind INTEGER, ival INTEGER, tval TEXT);"
     "INSERT INTO prefs VALUES('Money', 0, 5000, NULL), ('Money', 0, 9, NULL), ('Plate', 1, NULL, 'KEEP-ME')",
     {"Money", "Plate"}},
    {"AView",
     "DROP TABLE prefs; CREATE VIEW prefs AS SELECT 'Money' AS key, 0 AS kind, 5000 AS ival, NULL AS tval",
     {"Money"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreTableRepairTest, ::testing::ValuesIn(kTableCases),
                         [](const ::testing::TestParamInfo<TableCase>& param) { return param.param.name; });

TEST_P(StoreTableRepairTest, IsRepairedAndTheStoreSavesAgain) {
    const TableCase& c = GetParam();
    std::string original;
    ASSERT_NO_FATAL_FAILURE(original = damagedPlayerStore(c.sql));

    auto s = Store::open(path());
    EXPECT_EQ(s->path(), path()) << "the store must keep saving into a file";
    for (const char* key : c.kept) EXPECT_TRUE(s->hasKey(key)) << key;
    if (c.kept.empty()) {
        EXPECT_FALSE(s->hasKey("Money"));
    }
    if (!c.kept.empty()) {
        EXPECT_EQ(s->getInt("Money", 0), 5000);
    }
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(folder() / aside[0]), original);
    EXPECT_EQ(s->status().opened, platform::StoreStatus::Opened::Salvaged);

    s->setInt("Niva", 1);
    ASSERT_TRUE(s->save());
    s.reset();
    platform::log().clear();
    s = Store::open(path());
    EXPECT_TRUE(storeLogLines().empty()) << storeLogLines().front();
    EXPECT_EQ(s->getInt("Niva", 0), 1);
    for (const char* key : c.kept) EXPECT_TRUE(s->hasKey(key)) << key;
}

TEST_F(StoreFileTest, AnUnreadableFileIsReportedAsMovedAside) {
    fs::create_directories(folder());
    writeBytes(path(), randomBytes(5000, 3));
    auto s = Store::open(path());
    const platform::StoreStatus status = s->status();
    EXPECT_EQ(status.opened, platform::StoreStatus::Opened::MovedAside);
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(status.keptCopy, asideFiles()[0]);
    EXPECT_NE(status.reason.find("not a database"), std::string::npos) << status.reason;
    EXPECT_GT(status.serial, 0u);
}

// --- Batches --------------------------------------------------------------------------------------------

TEST_F(StoreFileTest, ABatchWritesNothingUntilItsEndAndThenEverythingAtOnce) {
    {
        auto s = Store::open(path());
        s->beginBatch();
        s->setInt("Money", 3000);
        EXPECT_TRUE(s->save());
        s->beginBatch();  // a nested batch joins the outer one
        s->setInt("Red", 1);
        EXPECT_TRUE(s->save());
        EXPECT_TRUE(s->endBatch());
        // In memory at once, as without a batch.
        EXPECT_EQ(s->getInt("Money", 0), 3000);
        EXPECT_EQ(s->getInt("Red", 0), 1);
    }  // closed before the outer batch ended: nothing of it was committed
    {
        auto s = Store::open(path());
        EXPECT_FALSE(s->hasKey("Money"));
        EXPECT_FALSE(s->hasKey("Red"));
        s->beginBatch();
        s->setInt("Money", 3000);
        s->save();
        s->setInt("Red", 1);
        s->save();
        EXPECT_TRUE(s->endBatch());
        EXPECT_TRUE(s->endBatch()) << "an end without a begin does nothing";
    }
    auto s = Store::open(path());
    EXPECT_EQ(s->getInt("Money", 0), 3000);
    EXPECT_EQ(s->getInt("Red", 0), 1);
}

TEST_F(StoreFileTest, StoreBatchEndsOnTheStoreItBegan) {
    auto s = Store::open(path());
    platform::setCurrentStore(s.get());
    {
        platform::StoreBatch batch;
        platform::store().setInt("Money", 10);
        platform::store().save();
        auto probe = Store::open(path());
        EXPECT_TRUE(probe->path().empty()) << "the file stays locked by the first store";
    }
    platform::setCurrentStore(nullptr);
    s.reset();
    EXPECT_EQ(Store::open(path())->getInt("Money", 0), 10);
}

// --- Permissions ----------------------------------------------------------------------------------------

/// Runs `body` as an unprivileged user (in a child process when this one is root, whom no permission stops)
/// and returns the store log lines it wrote, joined by newlines; ends the test as skipped when it cannot.
std::string storeLinesAsUser(const std::function<void()>& body) {
    if (geteuid() != 0) {
        platform::log().clear();
        body();
        std::string all;
        for (const std::string& line : storeLogLines()) all += line + "\n";
        return all;
    }
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        platform::log().setEcho(false);
        platform::log().clear();
        body();
        for (const std::string& line : storeLogLines()) {
            const std::string text = line + "\n";
            if (write(fds[1], text.data(), text.size()) < 0) _exit(4);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string all;
    char chunk[1024];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed, status " + std::to_string(status);
    return all;
}

TEST_F(StoreFileTest, PermissionProblemsAreNamedAsSuch) {
    // A folder that may not be written, with no file in it yet; and a file that may not be written.
    fs::create_directories(folder());
    fs::permissions(m_folder.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(m_folder.path() / "data", fs::perms::all, fs::perm_options::add);
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    std::string lines = storeLinesAsUser([this] {
        auto s = Store::open(path());
        if (!s->path().empty()) platform::logLine("store", "unexpected: the store has a file");
        if (!s->status().notWritable) platform::logLine("store", "unexpected: not told as a folder it may not write");
    });
    EXPECT_EQ(lines.find("unexpected"), std::string::npos) << lines;
    EXPECT_NE(lines.find("no permission to create a file in its folder " + folder().string()), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Permission denied"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("No such file"), std::string::npos) << lines;

    fs::permissions(folder(), fs::perms::all);
    ASSERT_NO_FATAL_FAILURE(writePlayerStore(path()));
    fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    lines = storeLinesAsUser([this] {
        if (!Store::open(path())->status().notWritable) platform::logLine("store", "unexpected: not told as such");
    });
    EXPECT_NE(lines.find("no permission to read and write it"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("unexpected"), std::string::npos) << lines;
    EXPECT_TRUE(asideFiles().empty());
}

// --- Saves that fail -----------------------------------------------------------------------------------

TEST_F(StoreFileTest, SaveFailsWhileTheFolderIsBlockedAndALaterSaveWritesEverything) {
    auto s = Store::open(path());
    s->setText("Plate", "55-XY-555");
    s->setInt("Money", 10);
    ASSERT_TRUE(s->save());

    // The folder is replaced by a plain file: nothing can be written until it is gone.
    fs::remove_all(folder());
    writeBytes(folder(), "in the way");
    s->setInt("Money", 20);
    EXPECT_FALSE(s->save());
    s->setInt("Money", 30);
    EXPECT_FALSE(s->save());
    EXPECT_EQ(s->getInt("Money", 0), 30);
    EXPECT_EQ(s->getText("Plate", ""), "55-XY-555");
    std::vector<std::string> lines = storeLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];

    fs::remove(folder());
    EXPECT_TRUE(s->save());
    s.reset();
    s = Store::open(path());
    // The new file holds every value, also the one saved only into the file that was removed.
    EXPECT_EQ(s->getInt("Money", 0), 30);
    EXPECT_EQ(s->getText("Plate", ""), "55-XY-555");
}

TEST_F(StoreFileTest, SaveAfterTheFileWasRemovedWritesANewFile) {
    auto s = Store::open(path());
    s->setInt("Money", 10);
    s->setText("Plate", "12-QQ-345");
    ASSERT_TRUE(s->save());
    fs::remove_all(folder());

    s->setInt("Money", 11);
    // The removal must be noticed (a save into the removed file would be lost with it); the next save
    // writes a new file.
    EXPECT_FALSE(s->save());
    EXPECT_EQ(storeLogLines().size(), 1u);
    EXPECT_EQ(s->getInt("Money", 0), 11);
    EXPECT_TRUE(s->save());
    s.reset();
    s = Store::open(path());
    EXPECT_EQ(s->getInt("Money", 0), 11);
    EXPECT_EQ(s->getText("Plate", ""), "12-QQ-345");
}

// --- The store of the running game ---------------------------------------------------------------------

TEST(CurrentStoreTest, StoreReturnsTheOneSetAndForgetsItWhenItDies) {
    auto s = Store::open("");
    platform::setCurrentStore(s.get());
    platform::store().setInt("Money", 8);
    EXPECT_EQ(s->getInt("Money", 0), 8);
    s.reset();
    EXPECT_DEATH(platform::store(), "no store is set");
}

TEST(CurrentStoreTest, StoreWithoutOneStopsWithAMessage) {
    platform::setCurrentStore(nullptr);
    EXPECT_DEATH(platform::store(), "no store is set");
}

}  // namespace

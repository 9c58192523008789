#include "platform/store/StoreFile.hpp"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <system_error>

namespace platform::store_detail {
namespace {

constexpr int kApplicationId = 0x44475354;  ///< PRAGMA application_id of our files ("DGST").
constexpr int kFormatVersion = 1;           ///< PRAGMA user_version of the layout below.
constexpr int kBusyTimeoutMs = 1000;        ///< How long open waits for another process to let the file go, ms.
/// WAL size, in pages, at which a commit folds the WAL back into the file and the WAL starts over (SQLite's
/// default). One save writes one page, so this is a checkpoint (two more flushes) every 1000 saves, and a WAL
/// of about 4 MB; 256 gave a p99 about 20 % higher.
constexpr int kWalCheckpointPages = 1000;
/// The shortest cycle on a disk short of space (see planWal): a checkpoint every 16 saves.
constexpr int kMinCheckpointPages = 16;

/// The whole layout of a store file; pragmas take no bound parameters, so the constants are written in.
std::string createSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE IF NOT EXISTS prefs("
           "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, tval TEXT) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";"
           "PRAGMA user_version = " +
           std::to_string(kFormatVersion) +
           ";"
           "COMMIT;";
}

constexpr const char* kSelectSql = "SELECT key, kind, ival, tval FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, ival, tval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = excluded.tval";

/// The last error of `db` in words, with the operating system's reason where SQLite has one.
std::string errorText(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    const int code = sqlite3_extended_errcode(db);
    if (code == SQLITE_READONLY_DBMOVED) return "the file was moved or deleted while the game was running";
    if ((code & 0xff) == SQLITE_BUSY) return "another running copy of the game has it open (database is locked)";
    std::string text = sqlite3_errmsg(db);
    const int systemErrno = sqlite3_system_errno(db);
    if (systemErrno != 0 && (code & 0xff) != SQLITE_NOTADB && (code & 0xff) != SQLITE_CORRUPT) {
        text += " (";
        text += std::strerror(systemErrno);
        text += ")";
    }
    return text;
}

/// Errors that say the bytes of the file are not a store we can read; anything else (locks, permissions,
/// I/O) may pass and does not justify moving the file.
StoreFile::Failure classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return StoreFile::Failure::BadFile;
        default: return StoreFile::Failure::CannotUse;
    }
}

struct StatementCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

/// Runs a query and hands its first row to `read`; SQLITE_CORRUPT when it has none.
template <class Read>
int queryFirstRow(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    read(raw);
    return SQLITE_OK;
}

/// Runs a query whose first column of the first row is an integer.
int queryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    return queryFirstRow(db, sql, [&](sqlite3_stmt* row) { out = sqlite3_column_int64(row, 0); });
}

/// Runs a query whose first column of the first row is a text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    return queryFirstRow(db, sql, [&](sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        out = text != nullptr ? text : "";
    });
}

std::string quotedKey(std::string_view key) {
    std::string text = "\"";
    text += key;
    text += "\"";
    return text;
}

/// Bytes free for us on the file system of `folder`, or -1 when it cannot be told.
sqlite3_int64 freeBytes(const std::string& folder) {
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) != 0) return -1;
    return static_cast<sqlite3_int64>(fs.f_bavail) * static_cast<sqlite3_int64>(fs.f_frsize);
}

/// The WAL's room: its size once a whole checkpoint cycle of one-page saves is written.
sqlite3_int64 walBytes(sqlite3_int64 pageSize, int checkpointPages) {
    constexpr sqlite3_int64 kWalHeaderBytes = 32;
    constexpr sqlite3_int64 kFrameHeaderBytes = 24;
    return kWalHeaderBytes + (checkpointPages + 8) * (pageSize + kFrameHeaderBytes);
}

/// How the WAL is sized on a file system with `free` bytes free (-1: unknown). The WAL grows by one page at
/// every save until the checkpoint, and the reserved room stays taken while the game runs: on a disk short of
/// space both would take what other programs (and our own next saves) need.
struct WalPlan {
    int checkpointPages = kWalCheckpointPages;
    bool reserve = false;
};

WalPlan planWal(sqlite3_int64 free, sqlite3_int64 pageSize) {
    WalPlan plan;
    if (free < 0) return plan;  // as SQLite would do by itself, without a reservation
    // Reserve only while that leaves at least 15 times as much free (about 60 MB): a full-size log costs
    // nothing that matters there, and saves need one flush instead of two.
    constexpr sqlite3_int64 kReserveFactor = 16;
    plan.reserve = free >= kReserveFactor * walBytes(pageSize, kWalCheckpointPages);
    // Below that the log may take at most a quarter of what is free: it is folded back sooner, a few saves of
    // the cycle cost two more flushes, and the disk keeps room.
    const sqlite3_int64 pages = free / 4 / (pageSize + 24) - 8;
    plan.checkpointPages = static_cast<int>(std::clamp<sqlite3_int64>(pages, kMinCheckpointPages, kWalCheckpointPages));
    return plan;
}

/// Reserves room in the WAL for a whole checkpoint cycle, in a write transaction (so no other connection appends
/// meanwhile). A commit then overwrites blocks the file already has instead of growing the file, which costs a
/// file-system journal commit on top of the data flush at every save (about 1.7x the time on ext4). Zero bytes
/// past the last frame are no frame to SQLite (a frame must carry the header's salts and checksum), which is how
/// it reads a reused WAL too. Best effort: if it fails, the WAL is cut back to the size it had, so that a failed
/// reservation takes no space; saves are only slower. The close deletes the WAL as usual.
void reserveWal(sqlite3* db, sqlite3_int64 bytes) {
    sqlite3_file* wal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || wal == nullptr ||
        wal->pMethods == nullptr) {
        return;
    }
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_int64 size = 0;
    if (wal->pMethods->xFileSize(wal, &size) == SQLITE_OK && size < bytes) {
        static const char kZeros[64 * 1024] = {};
        bool written = true;
        for (sqlite3_int64 offset = size; written && offset < bytes; offset += sizeof kZeros) {
            const int n = static_cast<int>(std::min<sqlite3_int64>(sizeof kZeros, bytes - offset));
            written = wal->pMethods->xWrite(wal, kZeros, n, offset) == SQLITE_OK;
        }
        if (written) written = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL) == SQLITE_OK;
        if (!written) wal->pMethods->xTruncate(wal, size);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

/// A column's value in words for the log: its type and a short, printable form of its content.
std::string describeColumn(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_NULL: return "nothing";
        case SQLITE_INTEGER: return "integer " + std::to_string(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT: {
            char text[64];
            std::snprintf(text, sizeof text, "real number %.17g", sqlite3_column_double(row, column));
            return text;
        }
        case SQLITE_TEXT: {
            constexpr std::size_t kShown = 60;
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            const auto count = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
            std::string text = "text '";
            for (std::size_t i = 0; i < std::min(count, kShown); ++i) {
                const auto c = static_cast<unsigned char>(bytes[i]);
                if (c < 0x20 || c == 0x7f || c == '\\' || c == '\'') {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                    text += escaped;
                } else {
                    text += static_cast<char>(c);
                }
            }
            text += count > kShown ? "'... (" + std::to_string(count) + " bytes)" : "'";
            return text;
        }
        default: return std::to_string(sqlite3_column_bytes(row, column)) + " bytes of binary data";
    }
}

/// Whether `prefs` is a table with our columns, in order, keyed by `key`: the saves rely on both.
int tableHasOurLayout(sqlite3* db, bool& ours) {
    ours = false;
    std::string type;
    int rc = queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", type);
    if (rc == SQLITE_CORRUPT) return SQLITE_OK;  // no such object
    if (rc != SQLITE_OK || type != "table") return rc;
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw, nullptr);
    Statement columns(raw);
    if (rc != SQLITE_OK) return rc;
    static constexpr std::pair<std::string_view, int> kColumns[] = {{"key", 1}, {"kind", 0}, {"ival", 0}, {"tval", 0}};
    std::size_t n = 0;
    bool same = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        same = same && n < std::size(kColumns) && name != nullptr && kColumns[n].first == name &&
               kColumns[n].second == sqlite3_column_int(raw, 1);
        ++n;
    }
    if (rc != SQLITE_DONE) return rc;
    ours = same && n == std::size(kColumns);
    return SQLITE_OK;
}

}  // namespace

StoreFile::Opened StoreFile::open(const std::string& path) {
    Opened result;
    sqlite3* db = nullptr;
    auto fail = [&result, &db](Failure failure, std::string reason) {
        result.failure = failure;
        result.locked = db != nullptr && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY;
        const int systemErrno = db != nullptr ? sqlite3_system_errno(db) : 0;
        result.notWritable = db != nullptr && failure == Failure::CannotUse &&
                             ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_READONLY || systemErrno == EACCES ||
                              systemErrno == EPERM || systemErrno == EROFS);
        result.reason = std::move(reason);
        return std::move(result);
    };

    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::directory) {
        return fail(Failure::BadFile, "there is a folder at that path, not a file");
    }
    // SQLite would block on a FIFO and fail on a device or socket: none of them can hold a store.
    if (std::filesystem::exists(status) && status.type() != std::filesystem::file_type::regular) {
        return fail(Failure::BadFile, "it is not a regular file");
    }

    // An absolute name keeps SQLite from reading "file:..." as a URI or ":memory:" as a memory database.
    const std::string fileName = std::filesystem::absolute(path, ec).string();
    const int openRc = sqlite3_open_v2(ec ? path.c_str() : fileName.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // From here on the StoreFile owns the connection and closes it on every path.
    std::unique_ptr<StoreFile> file(new StoreFile(db));
    if (openRc != SQLITE_OK) return fail(classify(openRc), errorText(db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // One game at a time owns the file: the lock is taken at the first read and held until the close. It also
    // spares every save its lock calls and the shared-memory index (about 15 us of a 150 us save), and keeps a
    // second copy of the game from interleaving its saves with ours.
    sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    // A file we reject must leave exactly as it came: no checkpoint of its WAL into it when we close it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first, so that a file we reject is not changed.
    sqlite3_int64 applicationId = 0;
    sqlite3_int64 formatVersion = 0;
    sqlite3_int64 objectCount = 0;
    int rc = queryInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", formatVersion);
    if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objectCount);
    if (rc != SQLITE_OK) return fail(classify(rc), errorText(db));

    const bool fresh = applicationId == 0 && formatVersion == 0 && objectCount == 0;
    if (!fresh) {
        if (applicationId != kApplicationId) {
            return fail(Failure::BadFile, "it is an SQLite database of another program, not a store of this game");
        }
        if (formatVersion > kFormatVersion) {
            return fail(Failure::BadFile, "it was written by a newer version of the game (format " +
                                              std::to_string(formatVersion) + ", this version reads format " +
                                              std::to_string(kFormatVersion) + ")");
        }
        if (formatVersion < 1) {
            return fail(Failure::BadFile, "its format version " + std::to_string(formatVersion) + " is unknown");
        }
        std::string check;
        rc = queryText(db, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(classify(rc), errorText(db));
        if (check != "ok") return fail(Failure::BadFile, "it is damaged: " + check);

        bool layoutOurs = false;
        rc = tableHasOurLayout(db, layoutOurs);
        if (rc != SQLITE_OK) return fail(classify(rc), errorText(db));
        std::string salvageReason;
        if (!layoutOurs) salvageReason = "its table of values is missing or not in the store's layout";

        // Every row that reads as a value of its kind is kept; the others are dropped, each on its own.
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, kSelectSql, -1, &raw, nullptr);
        Statement select(raw);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_ERROR) return fail(classify(rc), errorText(db));
        if (rc != SQLITE_OK) raw = nullptr;  // no such table or column: nothing can be read from it
        while (raw != nullptr && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            std::string key = keyText != nullptr
                                  ? std::string(keyText, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)))
                                  : std::string();
            Entry entry;
            const sqlite3_int64 kind = sqlite3_column_int64(raw, 1);
            const sqlite3_int64 intValue = sqlite3_column_int64(raw, 2);
            const bool kindIsInteger = sqlite3_column_type(raw, 1) == SQLITE_INTEGER;
            bool good = true;
            if (keyText == nullptr) {
                good = false;
            } else if (kindIsInteger && kind == static_cast<int>(ValueKind::Int) &&
                       sqlite3_column_type(raw, 2) == SQLITE_INTEGER && intValue >= INT_MIN && intValue <= INT_MAX) {
                entry.kind = ValueKind::Int;
                entry.intValue = static_cast<int>(intValue);
            } else if (kindIsInteger && kind == static_cast<int>(ValueKind::Text) &&
                       sqlite3_column_type(raw, 3) == SQLITE_TEXT) {
                entry.kind = ValueKind::Text;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 3));
                entry.textValue.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, 3)));
            } else {
                good = false;
            }
            const bool twice = good && result.entries.count(key) != 0;
            if (good && !twice) {
                result.entries.emplace(std::move(key), std::move(entry));
                continue;
            }
            std::string what = keyText == nullptr ? "a value without a key: " : (twice ? "a second value: " : "");
            what += "kind: " + describeColumn(raw, 1) + "; ival: " + describeColumn(raw, 2) +
                    "; tval: " + describeColumn(raw, 3);
            result.dropped.push_back({std::move(key), std::move(what)});
        }
        if (raw != nullptr && rc != SQLITE_DONE) return fail(classify(rc), errorText(db));
        if (!result.dropped.empty() && salvageReason.empty()) {
            salvageReason = std::to_string(result.dropped.size()) +
                            (result.dropped.size() == 1 ? " value could not be read" : " values could not be read");
        }
        if (!salvageReason.empty()) return fail(Failure::Salvage, salvageReason);
    }

    // The file is ours (or empty); from here on failures are about writing it, not about its content.
    std::string journalMode;
    rc = queryText(db, "PRAGMA journal_mode = WAL", journalMode);
    if (rc != SQLITE_OK) return fail(classify(rc), errorText(db));
    if (journalMode != "wal") {
        return fail(Failure::CannotUse,
                    "it cannot be switched to write-ahead logging (journal mode " + journalMode + ")");
    }
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(classify(sqlite3_errcode(db)), errorText(db));
    }
    if (fresh && sqlite3_exec(db, createSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string reason = "could not create its table: " + errorText(db);
        const Failure failure = classify(sqlite3_errcode(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(failure, reason);
    }

    struct Prepared {
        const char* sql;
        sqlite3_stmt** target;
    };
    for (const Prepared& p : {Prepared{"BEGIN IMMEDIATE", &file->m_begin}, Prepared{kUpsertSql, &file->m_upsert},
                              Prepared{"COMMIT", &file->m_commit}, Prepared{"ROLLBACK", &file->m_rollback}}) {
        if (sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr) != SQLITE_OK) {
            return fail(classify(sqlite3_errcode(db)), errorText(db));
        }
    }

    sqlite3_int64 pageSize = 0;
    if (queryInt(db, "PRAGMA page_size", pageSize) == SQLITE_OK && pageSize > 0) {
        const WalPlan plan = planWal(freeBytes(std::filesystem::path(fileName).parent_path().string()), pageSize);
        sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = " + std::to_string(plan.checkpointPages)).c_str(), nullptr,
                     nullptr, nullptr);
        if (plan.reserve) reserveWal(db, walBytes(pageSize, plan.checkpointPages));
    }
    // Ours and healthy: let the last close fold the WAL back into the file, as usual.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.file = std::move(file);
    return result;
}

StoreFile::~StoreFile() {
    sqlite3_finalize(m_begin);
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_commit);
    sqlite3_finalize(m_rollback);
    sqlite3_close_v2(m_db);
}

std::string StoreFile::failWrite(const char* step) {
    std::string reason = std::string(step) + ": " + errorText(m_db);
    m_diskFull = (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_FULL || sqlite3_system_errno(m_db) == ENOSPC ||
                 sqlite3_system_errno(m_db) == EDQUOT;
    if (!sqlite3_get_autocommit(m_db)) {
        sqlite3_step(m_rollback);
        sqlite3_reset(m_rollback);
    }
    return reason;
}

std::string StoreFile::writeDirty(const Entries& entries) {
    // In WAL mode SQLite goes on writing into a file that was deleted or renamed, and all of it would be lost
    // with the old inode: ask it to compare the inode at the path with the one it holds (one stat call).
    int moved = 0;
    m_diskFull = false;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0) {
        return "the file was moved or deleted while the game was running";
    }
    int rc = sqlite3_step(m_begin);
    sqlite3_reset(m_begin);
    if (rc != SQLITE_DONE) return failWrite("could not start a transaction");

    for (const auto& [key, entry] : entries) {
        if (!entry.dirty) continue;
        // SQLITE_STATIC: the strings outlive the step; the bindings are cleared before they could dangle.
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(entry.kind));
        if (entry.kind == ValueKind::Int) {
            sqlite3_bind_int(m_upsert, 3, entry.intValue);
            sqlite3_bind_null(m_upsert, 4);
        } else {
            sqlite3_bind_null(m_upsert, 3);
            sqlite3_bind_text(m_upsert, 4, entry.textValue.data(), static_cast<int>(entry.textValue.size()),
                              SQLITE_STATIC);
        }
        rc = sqlite3_step(m_upsert);
        sqlite3_reset(m_upsert);
        sqlite3_clear_bindings(m_upsert);
        if (rc != SQLITE_DONE) return failWrite(("could not write key " + quotedKey(key)).c_str());
    }

    rc = sqlite3_step(m_commit);
    sqlite3_reset(m_commit);
    if (rc != SQLITE_DONE) return failWrite("could not commit");
    return {};
}

}  // namespace platform::store_detail

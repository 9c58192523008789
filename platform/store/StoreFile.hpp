#pragma once

// Private to platform/store: the SQLite side of the store. No SQLite type appears here.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store_detail {

enum class ValueKind : int { Int = 0, Text = 1 };  ///< Stored in the file's `kind` column: keep the numbers.

/// One value of the store as the memory mirror holds it.
struct Entry {
    ValueKind kind = ValueKind::Int;
    int intValue = 0;       ///< Meaningful when kind == Int.
    std::string textValue;  ///< Meaningful when kind == Text; UTF-8 as given, not checked.
    bool dirty = false;     ///< Set since the last successful save.
};

/// Keys compare bytewise (case-sensitive), as the file's BINARY collation does; transparent for string_view lookup.
using Entries = std::map<std::string, Entry, std::less<>>;

/// One open SQLite connection to a checked store file, with the statements save() reuses.
class StoreFile {
public:
    enum class Failure {
        None,
        BadFile,    ///< The file's content is not a readable store: it should be moved aside.
        CannotUse,  ///< The file may be fine, but it cannot be opened or written now (locked, no permission...).
        Salvage,    ///< The file is ours and sound, but some values or its table cannot be read: `entries` holds
                    ///< every value that can, `dropped` says what was left out. It should be moved aside and the
                    ///< good values written to a new file.
    };

    /// A value left out of a salvage: its key and, in words, what the file held.
    struct Dropped {
        std::string key;
        std::string what;
    };

    struct Opened {
        std::unique_ptr<StoreFile> file;  ///< Null on failure.
        Failure failure = Failure::None;
        std::string reason;            ///< Why it failed, in words, for the log.
        Entries entries;               ///< The values read from the file (also kept when only the write set-up failed).
        std::vector<Dropped> dropped;  ///< Salvage: the values that could not be read.
        bool locked = false;           ///< CannotUse because another connection (a running copy) holds the file.
        bool notWritable = false;      ///< CannotUse for want of permission or on a read-only disk.
    };

    /// Opens (creating it if absent) and checks the store file at `path`, whose folder must exist: SQLite
    /// header, application id, format version, quick_check, the table's layout, every row. Switches it to WAL
    /// with synchronous=FULL and creates the table in a fresh file. Touches nothing of a file it rejects or
    /// asks to salvage.
    static Opened open(const std::string& path);

    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Writes every dirty entry in one transaction. Returns an empty string on success, else the reason (the
    /// transaction is rolled back, the file keeps its previous content). Does not touch the dirty marks.
    std::string writeDirty(const Entries& entries);
    /// The last writeDirty failed because the disk (or the file system's quota) is full.
    bool lastWriteFoundDiskFull() const { return m_diskFull; }

private:
    explicit StoreFile(sqlite3* db) : m_db(db) {}
    std::string failWrite(const char* step);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    bool m_diskFull = false;
};

}  // namespace platform::store_detail

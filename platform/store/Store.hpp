#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What the player should hear about the store file in this run (for a banner on screen). Every event is also
/// logged once, in category "store".
struct StoreStatus {
    enum class Opened {
        Fine,        ///< The file was read as it was (or is new), or the store lives in memory by request.
        Salvaged,    ///< Some values could not be read: they were dropped, every other value was kept, the file as
                     ///< it was is kept as `keptCopy` and the store saves into a repaired file.
        MovedAside,  ///< The file could not be read at all: it is kept as `keptCopy`, progress starts empty.
        MemoryOnly,  ///< The file cannot be used in this run (locked, no permission...): nothing is saved.
    };
    Opened opened = Opened::Fine;
    bool otherCopyRunning = false;         ///< MemoryOnly because another running copy of the game has the file.
    bool notWritable = false;              ///< MemoryOnly because the folder or file may not be written (no
                                           ///< permission, a read-only disk).
    std::string folder;                    ///< The data folder (the store file's folder); empty in memory only.
    std::string keptCopy;                  ///< File name, in `folder`, of the old file kept aside; else empty.
    std::vector<std::string> droppedKeys;  ///< Salvaged: the keys whose values were dropped.
    std::string reason;                    ///< Why, in words, as logged.
    bool savesFailing = false;             ///< The last save failed (disk full...); the values wait in memory.
    std::string saveError;                 ///< Why the last save failed, as logged; empty while saves succeed.
    bool diskFull = false;                 ///< The last save failed for want of room on the disk.
    unsigned serial = 0;                   ///< Grows at every change of the above, so a reader can spot news.
};

/// The persistent key-value store of the player's progress: integers and texts by case-sensitive key, in one
/// SQLite file. A set is visible to later gets at once and reaches the disk at the next save(); save() commits
/// every pending set atomically and durably (WAL, synchronous=FULL), so a kill or power cut after save()
/// returned loses nothing. A key holds one value; setting it again with the other kind replaces it, and a get of
/// the other kind yields the default. Main thread only.
class Store {
public:
    virtual ~Store() = default;

    /// Opens or creates the store file at `path` (its folder is created if missing). Never fails: a file that
    /// cannot be opened or read, or is not a store, is moved aside (never deleted) with one log line naming both
    /// files, and an empty store is used. An empty `path` gives a store that lives in memory only.
    static std::unique_ptr<Store> open(const std::string& path);

    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual std::string getText(std::string_view key, std::string_view defaultValue) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;
    /// Commits every set since the last save. On failure logs one line and returns false; the values stay in
    /// memory and are tried again at the next save.
    virtual bool save() = 0;
    /// The file this store writes, empty for an in-memory store.
    virtual const std::string& path() const = 0;
    /// What happened to the file at open and to the last save, for the player.
    virtual StoreStatus status() const = 0;

    /// Batches (see StoreBatch): between the outermost begin and its end, save() only notes that a save is due
    /// and returns true; the end makes one save of everything, so several updates reach the disk as one
    /// transaction, all or none. Nested batches join the outermost. endBatch returns that save's result (true
    /// when nothing was due).
    virtual void beginBatch() = 0;
    virtual bool endBatch() = 0;
};

/// Makes every save of the current store in its scope one durable transaction at the end of the scope:
/// `{ platform::StoreBatch batch; ... several update operations ... }`. Values in memory change at once, as
/// without a batch.
class StoreBatch {
public:
    StoreBatch();
    ~StoreBatch();
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    Store* m_store;  ///< The store the batch was begun on, so that the end reaches the same one.
};

/// Sets the one function called after every save() that committed something to a file (null: none). The
/// browser build copies the file into the browser's lasting storage from here.
void setCommitHook(void (*hook)());
/// Calls the commit hook, if any (a store calls it after each commit).
void notifyCommitted();

/// The store of the running game. Set by the runtime; game code reaches the store only through this.
Store& store();
/// Makes `s` the store of the running game (nullptr clears it).
void setCurrentStore(Store* s);

}  // namespace platform

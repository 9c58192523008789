#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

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
};

/// The store of the running game. Set by the runtime; game code reaches the store only through this.
Store& store();
/// Makes `s` the store of the running game (nullptr clears it).
void setCurrentStore(Store* s);

}  // namespace platform

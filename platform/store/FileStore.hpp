#pragma once

// Private to platform/store: the Store that Store::open returns.

#include "platform/store/Store.hpp"
#include "platform/store/StoreFile.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform::store_detail {

/// The store: a map in memory that answers every get, mirrored to a store file by save(). With no file (empty
/// path, or a file that could not be used at open) it lives in memory only and save() has nothing to do.
class FileStore final : public Store {
public:
    /// See Store::open.
    static std::unique_ptr<FileStore> open(const std::string& path);
    ~FileStore() override;

    int getInt(std::string_view key, int defaultValue) const override;
    std::string getText(std::string_view key, std::string_view defaultValue) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    void setText(std::string_view key, std::string_view value) override;
    bool save() override;
    const std::string& path() const override { return m_path; }
    StoreStatus status() const override { return m_status; }
    void beginBatch() override { ++m_batchDepth; }
    bool endBatch() override;

private:
    FileStore() = default;
    /// Opens the file at m_path, moving a bad one aside and starting a fresh one in its place. On success
    /// m_file is set and `loaded` holds the file's values; else returns why the file cannot be used.
    std::string connect(Entries* loaded);
    /// Saves now, whatever batch is open.
    bool commit();
    void setSavesFailing(const std::string& error, bool diskFull);
    Entry& entryForSet(std::string_view key);
    void markAllDirty();

    std::string m_path;                 ///< The store file; empty when the store lives in memory only.
    std::unique_ptr<StoreFile> m_file;  ///< Null in memory only, or after a failed save until the next save.
    Entries m_entries;                  ///< Every value; the file holds the same once no entry is dirty.
    std::size_t m_dirtyCount = 0;       ///< Entries with dirty set.
    int m_failedSaves = 0;              ///< Saves that failed since the last one that succeeded.
    int m_batchDepth = 0;               ///< Batches begun and not ended.
    bool m_saveDue = false;             ///< A save was asked for inside the open batch.
    StoreStatus m_status;
};

}  // namespace platform::store_detail

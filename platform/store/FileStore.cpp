#include "platform/store/FileStore.hpp"

#include "platform/core/Log.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform::store_detail {

void forgetCurrentStore(const Store* s);  // Store.cpp

namespace {

/// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

bool existsAtAll(const std::string& name) {
    std::error_code ec;
    return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
}

bool asideNameTaken(const std::string& name) {
    if (existsAtAll(name)) return true;
    for (const char* suffix : kSiblingSuffixes) {
        if (existsAtAll(name + suffix)) return true;
    }
    return false;
}

/// Renames the file at `path` and its SQLite siblings to `<path>.corrupt-<UTC time>[-n]`; never deletes, never
/// overwrites. Returns the new name, or an empty string with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
    const std::string stem = path + ".corrupt-" + utcStamp();
    std::string aside = stem;
    for (int n = 2; asideNameTaken(aside); ++n) aside = stem + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = "could not rename it to " + aside + ": " + ec.message();
        return {};
    }
    // A WAL left at the old name would be replayed into the fresh file: the siblings must move too.
    for (const char* suffix : kSiblingSuffixes) {
        if (!existsAtAll(path + suffix)) continue;
        std::filesystem::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = "moved it to " + aside + " but could not move " + path + suffix + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

/// One log line per event: reasons from SQLite and key names may hold line breaks.
void logStore(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    logLine("store", text);
}

/// Names a permission problem (or a read-only disk) as such before SQLite tries: it would report a folder it may
/// not write as a file that does not exist. Empty when access looks fine (or cannot be told).
std::string permissionProblem(const std::filesystem::path& file) {
    auto why = [](int error) {
        return error == EROFS ? "the disk is read-only (" + std::string(std::strerror(EROFS)) + ")"
                              : std::string(std::strerror(EACCES));
    };
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (access(file.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
            const int error = errno;
            return "no permission to read and write it (" + why(error) + ")";
        }
        return {};
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (access(folder.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS)) {
        const int error = errno;
        return "no permission to create a file in its folder " + folder.string() + " (" + why(error) + ")";
    }
    return {};
}

}  // namespace

std::unique_ptr<FileStore> FileStore::open(const std::string& path) {
    std::unique_ptr<FileStore> store(new FileStore());
    if (path.empty()) return store;

    store->m_path = path;
    store->m_status.folder = std::filesystem::path(path).parent_path().string();
    if (store->m_status.folder.empty()) store->m_status.folder = ".";
    Entries loaded;
    const std::string failure = store->connect(&loaded);
    // Values that could be read stay usable even when the file cannot be written.
    store->m_entries = std::move(loaded);
    if (!failure.empty()) {
        logStore("store file " + path + " cannot be used: " + failure +
                 "; progress is kept in memory only and will not be saved in this run");
        store->m_path.clear();
        store->m_status.opened = StoreStatus::Opened::MemoryOnly;
        store->m_status.reason = failure;
        ++store->m_status.serial;
        for (auto& [key, entry] : store->m_entries) entry.dirty = false;
        store->m_dirtyCount = 0;
    } else if (store->m_dirtyCount > 0) {
        // A salvage: the values kept from the old file go to the new one at once.
        store->commit();
    }
    return store;
}

FileStore::~FileStore() { forgetCurrentStore(this); }

std::string FileStore::connect(Entries* loaded) {
    const std::filesystem::path filePath(m_path);
    if (filePath.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(filePath.parent_path(), ec);
        if (ec) {
            m_status.notWritable = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system;
            return "could not create its folder " + filePath.parent_path().string() + ": " + ec.message();
        }
    }
    if (std::string problem = permissionProblem(filePath); !problem.empty()) {
        m_status.notWritable = true;
        return problem;
    }

    StoreFile::Opened opened = StoreFile::open(m_path);
    m_status.otherCopyRunning = opened.locked;
    m_status.notWritable = opened.notWritable;
    if (opened.failure == StoreFile::Failure::BadFile || opened.failure == StoreFile::Failure::Salvage) {
        const bool salvage = opened.failure == StoreFile::Failure::Salvage && loaded != nullptr;
        std::string error;
        const std::string aside = moveAside(m_path, error);
        if (aside.empty()) return "it could not be read (" + opened.reason + ") and " + error;
        m_status.keptCopy = std::filesystem::path(aside).filename().string();
        m_status.reason = opened.reason;
        m_status.droppedKeys.clear();
        ++m_status.serial;
        if (salvage) {
            m_status.opened = StoreStatus::Opened::Salvaged;
            for (const StoreFile::Dropped& d : opened.dropped) {
                logStore("store file " + m_path + ": dropped the value of key " + "\"" + d.key +
                         "\", which cannot be read (" + d.what + ")");
                m_status.droppedKeys.push_back(d.key);
            }
            logStore("store file " + m_path + " could not be read in full (" + opened.reason + "); moved it to " +
                     aside + " as it was and kept its " + std::to_string(opened.entries.size()) +
                     (opened.entries.size() == 1 ? " other value" : " other values") + " in a new file");
        } else {
            m_status.opened = loaded != nullptr ? StoreStatus::Opened::MovedAside : m_status.opened;
            logStore("store file " + m_path + " could not be read (" + opened.reason + "); moved it to " + aside +
                     (loaded != nullptr ? " and started with empty progress"
                                        : " and wrote the progress in memory to a new file"));
        }
        Entries kept = salvage ? std::move(opened.entries) : Entries();
        opened = StoreFile::open(m_path);
        if (opened.failure != StoreFile::Failure::None) {
            return "could not create a new one after moving the old one aside: " + opened.reason;
        }
        if (salvage) {
            opened.entries = std::move(kept);
            for (auto& [key, entry] : opened.entries) entry.dirty = true;
            m_dirtyCount = opened.entries.size();
        }
    }
    if (loaded != nullptr) *loaded = std::move(opened.entries);
    if (opened.failure != StoreFile::Failure::None) return opened.reason;
    m_file = std::move(opened.file);
    return {};
}

int FileStore::getInt(std::string_view key, int defaultValue) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind != ValueKind::Int) return defaultValue;
    return it->second.intValue;
}

std::string FileStore::getText(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind != ValueKind::Text) return std::string(defaultValue);
    return it->second.textValue;
}

bool FileStore::hasKey(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

Entry& FileStore::entryForSet(std::string_view key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) it = m_entries.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    // A store in memory only has no file to catch up with.
    if (!entry.dirty && !m_path.empty()) {
        entry.dirty = true;
        ++m_dirtyCount;
    }
    return entry;
}

void FileStore::setInt(std::string_view key, int value) {
    const auto it = m_entries.find(key);
    // Writing the value a key already holds leaves nothing to save (the update operations write through a lot).
    if (it != m_entries.end() && it->second.kind == ValueKind::Int && it->second.intValue == value) return;
    Entry& entry = entryForSet(key);
    entry.kind = ValueKind::Int;
    entry.intValue = value;
    entry.textValue.clear();
}

void FileStore::setText(std::string_view key, std::string_view value) {
    const auto it = m_entries.find(key);
    if (it != m_entries.end() && it->second.kind == ValueKind::Text && it->second.textValue == value) return;
    Entry& entry = entryForSet(key);
    entry.kind = ValueKind::Text;
    entry.intValue = 0;
    entry.textValue.assign(value);
}

void FileStore::markAllDirty() {
    for (auto& [key, entry] : m_entries) entry.dirty = true;
    m_dirtyCount = m_entries.size();
}

bool FileStore::save() {
    if (m_batchDepth > 0) {
        m_saveDue = true;
        return true;
    }
    return commit();
}

bool FileStore::endBatch() {
    if (m_batchDepth == 0) return true;  // an end without its begin: nothing is open
    if (--m_batchDepth > 0 || !m_saveDue) return true;
    m_saveDue = false;
    return commit();
}

void FileStore::setSavesFailing(const std::string& error, bool diskFull) {
    if (m_status.savesFailing == !error.empty() && m_status.saveError == error && m_status.diskFull == diskFull) {
        return;
    }
    m_status.savesFailing = !error.empty();
    m_status.saveError = error;
    m_status.diskFull = diskFull;
    ++m_status.serial;
}

bool FileStore::commit() {
    if (m_path.empty()) return true;
    if (m_dirtyCount == 0 && m_file != nullptr) return true;

    std::string failure;
    bool diskFull = false;
    if (m_file == nullptr) failure = connect(nullptr);
    if (failure.empty()) {
        failure = m_file->writeDirty(m_entries);
        diskFull = !failure.empty() && m_file->lastWriteFoundDiskFull();
    }
    if (failure.empty()) {
        for (auto& [key, entry] : m_entries) entry.dirty = false;
        m_dirtyCount = 0;
        if (m_failedSaves > 0) {
            logStore("saved progress to " + m_path + " again after " + std::to_string(m_failedSaves) +
                     (m_failedSaves == 1 ? " failed save" : " failed saves"));
        }
        m_failedSaves = 0;
        setSavesFailing({}, false);
        notifyCommitted();
        return true;
    }

    const std::size_t pending = m_dirtyCount;
    ++m_failedSaves;
    // The file may have been removed or replaced: open it afresh at the next save and write every value, since
    // a new file holds none of them.
    m_file.reset();
    markAllDirty();
    logStore("could not save progress to " + m_path + " (" + failure + "); keeping " + std::to_string(pending) +
             (pending == 1 ? " unsaved change" : " unsaved changes") + " in memory for the next save");
    setSavesFailing(failure, diskFull);
    return false;
}

}  // namespace platform::store_detail

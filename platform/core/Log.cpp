/*
 * Every log line passes through Log::write, which sends it to stderr, to an open file and to a
 * bounded list in memory. The free functions work on one shared Log, made on first use.
 * startLogFile renames the files of earlier runs before it opens the new one, so the opening never
 * lands on a file still to be moved.
 */
#include "platform/core/Log.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

Log::~Log() { closeFile(); }

void Log::write(std::string_view category, std::string_view text) {
    if (m_echo) {
        // The views need not end in a zero byte, so each length is passed along.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(category.size()), category.data(),
                     static_cast<int>(text.size()), text.data());
    }
    if (m_file != nullptr) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::fprintf(m_file, "%s [%.*s] %.*s\n", stamp, static_cast<int>(category.size()), category.data(),
                     static_cast<int>(text.size()), text.data());
        std::fflush(m_file);
    }
    m_lines.push_back({std::string(category), std::string(text)});
    // One line is added per call, so dropping one is enough to hold the limit; m_written still
    // counts it.
    if (m_lines.size() > kKeptLines) m_lines.pop_front();
    ++m_written;
}

std::string Log::openFile(const std::string& path) {
    closeFile();
    std::FILE* file = std::fopen(path.c_str(), "ae");  // close-on-exec: no child inherits it
    // The old file is already closed here, so a failed open leaves the log without a file.
    if (file == nullptr) return std::strerror(errno);
    m_file = file;
    m_filePath = path;
    return {};
}

void Log::closeFile() {
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
    m_filePath.clear();
}

Log& log() {
    static Log instance;
    return instance;
}

void logLine(std::string_view category, std::string_view text) { log().write(category, text); }

std::string startLogFile(const std::string& folder, const std::string& name, int keptRuns) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "could not create the folder " + folder + ": " + ec.message();
    const fs::path base = fs::path(folder) / name;
    auto numbered = [&base](int n) { return n == 0 ? base : fs::path(base.string() + "." + std::to_string(n)); };
    // Oldest first, so that no rename replaces a file that is still to move.
    fs::remove(numbered(keptRuns - 1), ec);
    // With keptRuns 3, name.2 is removed, name.1 becomes name.2 and name becomes name.1.
    for (int n = keptRuns - 2; n >= 0; --n) {
        if (fs::exists(fs::symlink_status(numbered(n), ec))) fs::rename(numbered(n), numbered(n + 1), ec);
    }
    const std::string error = log().openFile(base.string());
    if (!error.empty()) return "could not open " + base.string() + ": " + error;
    return {};
}

}  // namespace platform

#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

/// The engine log: prints every line to stderr and keeps the most recent ones in memory, where tests and
/// scenario scripts read them; the game also writes it to a file (openFile). One line per event; a category per
/// subsystem ("store", "scene", "game").
class Log {
public:
    ~Log();
    struct Line {
        std::string category;
        std::string text;
    };

    static constexpr std::size_t kKeptLines = 4096;  ///< Lines kept in memory; older ones are dropped.

    void write(std::string_view category, std::string_view text);
    /// Lines kept in memory, oldest first.
    const std::deque<Line>& lines() const { return m_lines; }
    /// Number of lines written since the process started (including dropped ones).
    std::size_t written() const { return m_written; }
    void setEcho(bool echo) { m_echo = echo; }
    void clear() { m_lines.clear(); }

    /// Also writes every later line to `path`, each with its UTC time, flushed at once (a crash keeps what was
    /// logged). Replaces a file opened before. Returns why it could not be opened, else an empty string.
    std::string openFile(const std::string& path);
    /// Stops writing to the file.
    void closeFile();
    /// The file the log goes to, empty when none.
    const std::string& filePath() const { return m_filePath; }

private:
    std::deque<Line> m_lines;
    std::size_t m_written = 0;
    bool m_echo = true;
    std::FILE* m_file = nullptr;
    std::string m_filePath;
};

/// The process-wide log.
Log& log();
/// Writes one line to the process-wide log.
void logLine(std::string_view category, std::string_view text);

/// Starts a new log file `name` in `folder` (created if missing) for this run and makes the process-wide log
/// write to it. The files of earlier runs move up one number (`name.1` is the run before, up to
/// `name.<keptRuns - 1>`; older ones are removed). Returns why it failed, else an empty string; the log goes on
/// without a file then.
std::string startLogFile(const std::string& folder, const std::string& name, int keptRuns);

}  // namespace platform

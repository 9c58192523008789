#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace platform {

/// The engine log: prints every line to stderr and keeps the most recent ones in memory, where tests and
/// scenario scripts read them. One line per event; a category per subsystem ("store", "scene", "game").
class Log {
public:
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

private:
    std::deque<Line> m_lines;
    std::size_t m_written = 0;
    bool m_echo = true;
};

/// The process-wide log.
Log& log();
/// Writes one line to the process-wide log.
void logLine(std::string_view category, std::string_view text);

}  // namespace platform

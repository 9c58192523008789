#include "platform/core/Log.hpp"

#include <cstdio>

namespace platform {

void Log::write(std::string_view category, std::string_view text) {
    if (m_echo) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(category.size()), category.data(),
                     static_cast<int>(text.size()), text.data());
    }
    m_lines.push_back({std::string(category), std::string(text)});
    if (m_lines.size() > kKeptLines) m_lines.pop_front();
    ++m_written;
}

Log& log() {
    static Log instance;
    return instance;
}

void logLine(std::string_view category, std::string_view text) { log().write(category, text); }

}  // namespace platform

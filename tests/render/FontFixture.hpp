#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/render/FontFile.hpp"

namespace rendertest {

/// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            m_old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : m_old) value ? (void)::setenv(name, value->c_str(), 1) : (void)::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_old;
};

/// The first half of the installed face (bold or not), as a file of its own in the temporary folder: what a
/// download cut short leaves. Empty when the face is not installed.
inline std::string truncatedFace(bool bold) {
    const platform::FontFace face = platform::gameFont(bold);
    if (face.empty()) return {};
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("dg-cut-" + std::to_string(::getpid()) + (bold ? "-bold.ttf" : ".ttf"));
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(face.data->data()), static_cast<std::streamsize>(face.data->size() / 2));
    return p.string();
}

/// Lines of the log that say `path` was passed over.
inline int skippedLines(const std::string& path) {
    int n = 0;
    for (const auto& line : platform::log().lines())
        n += line.category == "font" && line.text.rfind("skipped " + path + ": ", 0) == 0;
    return n;
}

}  // namespace rendertest

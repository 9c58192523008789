#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

using Bytes = std::vector<unsigned char>;

inline std::uint32_t be32(const Bytes& b, std::size_t o) {
    return static_cast<std::uint32_t>(b[o]) << 24 | b[o + 1] << 16 | b[o + 2] << 8 | b[o + 3];
}
inline std::uint16_t be16(const Bytes& b, std::size_t o) { return static_cast<std::uint16_t>(b[o] << 8 | b[o + 1]); }
inline void put16(Bytes& b, std::size_t o, std::uint16_t v) {
    b[o] = static_cast<unsigned char>(v >> 8);
    b[o + 1] = static_cast<unsigned char>(v);
}
inline void put32(Bytes& b, std::size_t o, std::uint32_t v) {
    put16(b, o, static_cast<std::uint16_t>(v >> 16));
    put16(b, o + 2, static_cast<std::uint16_t>(v));
}
/// Offset of the table's directory record.
inline std::size_t record(const Bytes& b, const char* tag) {
    for (std::size_t i = 0, n = be16(b, 4); i < n; ++i)
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(12 + 16 * i))) return 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
inline std::size_t table(const Bytes& b, const char* tag) { return be32(b, record(b, tag) + 8); }
/// The Unicode character map the rasteriser reads: the last one of platform 0, or 3 with encoding 1 or 10.
inline std::size_t unicodeMap(const Bytes& b) {
    const std::size_t cmap = table(b, "cmap");
    std::size_t sub = 0;
    for (std::size_t i = 0, n = be16(b, cmap + 2); i < n; ++i) {
        const std::size_t rec = cmap + 4 + 8 * i;
        const auto platform = be16(b, rec), enc = be16(b, rec + 2);
        if (platform == 0 || (platform == 3 && (enc == 1 || enc == 10))) sub = cmap + be32(b, rec + 4);
    }
    return sub;
}

/// Takes one character out of the Unicode map: the first of a range above Latin-1 (that maps by a delta) for
/// which `wanted` holds; the range starts one later. Returns the character, or 0.
inline char32_t dropCharacter(
    Bytes& b, const std::function<bool(char32_t)>& wanted = [](char32_t) { return true; }) {
    const std::size_t sub = unicodeMap(b);
    if (be16(b, sub) == 4) {
        const std::size_t seg = be16(b, sub + 6) / 2, ends = sub + 14, starts = ends + 2 * seg + 2;
        for (std::size_t k = 0; k < seg; ++k) {
            const std::uint16_t first = be16(b, starts + 2 * k), last = be16(b, ends + 2 * k);
            if (first >= 0x100 && first < last && be16(b, starts + 4 * seg + 2 * k) == 0 && wanted(first)) {
                put16(b, starts + 2 * k, static_cast<std::uint16_t>(first + 1));
                return first;
            }
        }
    } else if (be16(b, sub) == 12) {
        for (std::size_t k = 0, n = be32(b, sub + 12); k < n; ++k) {
            const std::size_t g = sub + 16 + 12 * k;
            const std::uint32_t first = be32(b, g), last = be32(b, g + 4);
            if (first >= 0x100 && first < last && wanted(first)) {
                put32(b, g, first + 1);
                put32(b, g + 8, be32(b, g + 8) + 1);
                return first;
            }
        }
    }
    return 0;
}

/// Takes `c` out of a format-12 Unicode map (the rasteriser's), with the rest of its group after it. False when
/// the map is of another format or has no group with `c`.
inline bool dropFrom(Bytes& b, char32_t c) {
    const std::size_t sub = unicodeMap(b);
    if (be16(b, sub) != 12) return false;
    for (std::size_t k = 0, n = be32(b, sub + 12); k < n; ++k) {
        const std::size_t g = sub + 16 + 12 * k;
        const std::uint32_t first = be32(b, g), last = be32(b, g + 4);
        if (c < first || c > last) continue;
        if (c > first) {
            put32(b, g + 4, c - 1);
        } else if (first < last) {
            put32(b, g, first + 1);
            put32(b, g + 8, be32(b, g + 8) + 1);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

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
        for (const auto& [name, value] : m_old)
            value ? (void)::setenv(name, value->c_str(), 1) : (void)::unsetenv(name);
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

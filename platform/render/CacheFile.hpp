#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// Where the game keeps what it can always make again (the widget font's atlas, generated textures):
/// `$XDG_CACHE_HOME/driftgarage`, else `$HOME/.cache/driftgarage`; empty when neither variable is set, and
/// then nothing is cached, as in the browser build. `DRIFTGARAGE_NO_CACHE=1` turns the cache off.
std::filesystem::path cacheFolder();

/// A 64-bit hash of `size` bytes, continuing from `seed` (chain calls to hash several pieces). Not for
/// security: it tells a changed input or a damaged file from the right one.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0x6A09E667F3BCC909ull);

/// Reads `path` as written by writeCacheFile with the same `key`. False, with `why` set, when the file is
/// missing, was written for another key, or is truncated or damaged (its payload's hash differs): the caller
/// then makes the data again and may write it over.
bool readCacheFile(const std::filesystem::path& path, std::uint64_t key, std::vector<unsigned char>& payload,
                   std::string& why);

/// Writes `payload` under `key` to `path` (its folder made if needed) through a temporary file renamed over
/// the old one, so that a reader never sees half a file. An empty string when written, else what failed.
std::string writeCacheFile(const std::filesystem::path& path, std::uint64_t key,
                           const std::vector<unsigned char>& payload);

/// Builds a cache payload from plain values in this machine's byte order (a cache file is this machine's own;
/// its key says the order).
class CacheWriter {
public:
    std::vector<unsigned char> bytes;
    template <class T>
    void put(T v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
};

/// Reads a payload made by CacheWriter; get() is false once fewer bytes are left than the value needs.
class CacheReader {
public:
    explicit CacheReader(const std::vector<unsigned char>& b) : m_b(b) {}
    template <class T>
    bool get(T& v) {
        if (m_b.size() - m_at < sizeof v) return false;
        std::memcpy(&v, m_b.data() + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }
    std::size_t left() const { return m_b.size() - m_at; }
    const unsigned char* here() const { return m_b.data() + m_at; }

private:
    const std::vector<unsigned char>& m_b;
    std::size_t m_at = 0;
};

}  // namespace platform

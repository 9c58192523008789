#pragma once

#include <cstddef>
#include <cstdint>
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

}  // namespace platform

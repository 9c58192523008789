#include "platform/render/CacheFile.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// File layout: magic (8 bytes), key, payload size, payload hash (each a little-endian 64-bit word), payload.
constexpr char kMagic[8] = {'D', 'G', 'C', 'A', 'C', 'H', 'E', '1'};
constexpr std::size_t kHeader = 32;

void putWord(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t getWord(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

fs::path cacheFolder() {
#ifdef __EMSCRIPTEN__
    return {};  // the page's file system is memory: a cache there would be made at every start and never read
#else
    if (const char* off = std::getenv("DRIFTGARAGE_NO_CACHE"); off && *off && std::strcmp(off, "0") != 0) return {};
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "driftgarage";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "driftgarage";
    return {};
#endif
}

std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    // Eight bytes a step (a font file is hashed at every start), then the tail; each step mixes the word in
    // with a multiply and a shift so that every input bit reaches every output bit.
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed ^ (size * 0x9E3779B97F4A7C15ull);
    auto mix = [&h](std::uint64_t w) {
        h ^= w * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 31)) * 0x94D049BB133111EBull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < size; ++k) tail |= static_cast<std::uint64_t>(p[i + k]) << (8 * k);
    mix(tail ^ 0xFF);
    return h;
}

bool readCacheFile(const fs::path& path, std::uint64_t key, std::vector<unsigned char>& payload, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "no cache file";
        return false;
    }
    unsigned char head[kHeader];
    if (!in.read(reinterpret_cast<char*>(head), kHeader)) {
        why = "truncated (no header)";
        return false;
    }
    if (std::memcmp(head, kMagic, sizeof kMagic) != 0) {
        why = "not a cache file of this game";
        return false;
    }
    if (getWord(head + 8) != key) {
        why = "made from other inputs";
        return false;
    }
    const std::uint64_t size = getWord(head + 16);
    std::error_code ec;
    const std::uintmax_t fileSize = fs::file_size(path, ec);
    if (ec || fileSize != kHeader + size) {
        why = "truncated or padded (" + std::to_string(ec ? 0 : fileSize) + " bytes for a payload of " +
              std::to_string(size) + ")";
        return false;
    }
    payload.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(size))) {
        why = "truncated while read";
        payload.clear();
        return false;
    }
    if (hashBytes(payload.data(), payload.size()) != getWord(head + 24)) {
        why = "damaged (its contents do not match their hash)";
        payload.clear();
        return false;
    }
    return true;
}

std::string writeCacheFile(const fs::path& path, std::uint64_t key, const std::vector<unsigned char>& payload) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
    // A name of this process's own, so that two games starting at once do not write into one temporary file.
    const fs::path tmp = path.string() + ".tmp" + std::to_string(static_cast<long>(getpid()));
    unsigned char head[kHeader];
    std::memcpy(head, kMagic, sizeof kMagic);
    putWord(head + 8, key);
    putWord(head + 16, payload.size());
    putWord(head + 24, hashBytes(payload.data(), payload.size()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(head), kHeader);
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return "cannot write " + tmp.string();
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        const std::string msg = "cannot rename the cache file into place: " + ec.message();
        fs::remove(tmp, ec);
        return msg;
    }
    return {};
}

}  // namespace platform

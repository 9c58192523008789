#include "platform/audio/Wav.hpp"

#include <cstring>

namespace platform {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

}  // namespace

bool decodeWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = b + pos;
        const std::uint32_t chunkSize = le32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t left = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || left < 16) {
                error = "the fmt chunk is cut short (" + std::to_string(left) + " of 16 bytes)";
                return false;
            }
            format = le16(b + body);
            channels = le16(b + body + 2);
            rate = le32(b + body + 4);
            blockAlign = le16(b + body + 12);
            bits = le16(b + body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID's first two bytes.
            if (format == 0xFFFE && chunkSize >= 40 && left >= 40) format = le16(b + body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "no fmt chunk before the data chunk";
                return false;
            }
            if (format != 1) {
                error = "unsupported sample format " + std::to_string(format) + " (only integer PCM, format 1)";
                return false;
            }
            if (bits != 8 && bits != 16) {
                error = "unsupported " + std::to_string(bits) + "-bit samples (8 or 16 bits)";
                return false;
            }
            if (channels != 1 && channels != 2) {
                error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
                return false;
            }
            if (rate < 8000 || rate > 192000) {
                error = "unsupported sample rate " + std::to_string(rate) + " Hz (8000 to 192000)";
                return false;
            }
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8u);
            if (blockAlign != frameBytes) {
                error = "block align " + std::to_string(blockAlign) + " does not match " +
                        std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits";
                return false;
            }
            if (chunkSize > left) {
                error = "the data chunk is cut short: its header says " + std::to_string(chunkSize) +
                        " bytes, the file holds " + std::to_string(left);
                return false;
            }
            if (chunkSize % frameBytes != 0) {
                error = "the data chunk holds " + std::to_string(chunkSize) + " bytes, not a whole number of " +
                        std::to_string(frameBytes) + "-byte frames";
                return false;
            }
            WavData d;
            d.sampleRate = static_cast<int>(rate);
            d.channels = channels;
            const std::size_t count = chunkSize / (bits / 8u);
            d.samples.resize(count);
            const std::uint8_t* s = b + body;
            for (std::size_t i = 0; i < count; ++i)
                d.samples[i] = bits == 8 ? static_cast<std::int16_t>((static_cast<int>(s[i]) - 128) * 256)
                                         : static_cast<std::int16_t>(le16(s + 2 * i));
            out = std::move(d);
            return true;
        }
        // Chunks are padded to an even length.
        const std::size_t next = body + chunkSize + (chunkSize & 1u);
        if (next <= pos) break;
        pos = next;
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return false;
}

std::vector<std::uint8_t> encodeWav(const WavData& data) {
    const auto dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(data.channels);
    const auto rate = static_cast<std::uint32_t>(data.sampleRate);
    std::vector<std::uint8_t> v;
    v.reserve(44 + dataBytes);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    put32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, 1);
    put16(v, channels);
    put32(v, rate);
    put32(v, rate * channels * 2u);
    put16(v, static_cast<std::uint16_t>(channels * 2u));
    put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, dataBytes);
    for (std::int16_t s : data.samples) put16(v, static_cast<std::uint16_t>(s));
    return v;
}

}  // namespace platform

/*
 * Converts between WAV bytes in memory and the 16-bit interleaved samples the audio module keeps.
 * Decoding leaves parsing to SDL, checks the rate, then copies the samples directly or runs them
 * through an SDL audio stream. Encoding writes the header and samples byte by byte, without SDL.
 */
#include "platform/audio/Wav.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Writes the lowest byte first whatever the host's byte order, as WAV requires: 36 becomes 24 00
// 00 00 in hex.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

}  // namespace

bool decodeWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    // A file cut short is damaged, not a shorter sound: refused whole (the RIFF size, often wrong, is ignored).
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // SDL takes the size as an int, so a larger span is capped rather than wrapping to a negative
    // size.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    // The argument 1 makes SDL close rw itself, whether or not loading succeeds.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = std::string("not a WAV file the game can read (") + SDL_GetError() + ")";
        return false;
    }
    // Frees SDL's buffer on every return below, including the error paths.
    struct Free {
        Uint8* p;
        ~Free() { SDL_FreeWAV(p); }
    } owned{buf};
    if (spec.freq < 8000 || spec.freq > 192000) {
        error = "unsupported sample rate " + std::to_string(spec.freq) + " Hz (8000 to 192000)";
        return false;
    }
    // The mixer takes signed 16-bit mono or stereo at the file's own rate; more channels are mixed down to two.
    const int channels = spec.channels == 1 ? 1 : 2;
    WavData d;
    d.sampleRate = spec.freq;
    d.channels = channels;
    // Samples already in the target layout are copied as they are; others, such as 8-bit or
    // six-channel ones, need the stream.
    if (spec.format == AUDIO_S16SYS && spec.channels == channels) {
        d.samples.resize(len / 2);
        std::memcpy(d.samples.data(), buf, d.samples.size() * 2);
    } else {
        SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                                     static_cast<Uint8>(channels), spec.freq);
        if (!stream) {
            error = std::string("cannot convert its samples (") + SDL_GetError() + ")";
            return false;
        }
        // The flush pushes out samples the stream still holds back, so the available count covers
        // the whole sound.
        const bool put =
            SDL_AudioStreamPut(stream, buf, static_cast<int>(len)) == 0 && SDL_AudioStreamFlush(stream) == 0;
        const int available = put ? SDL_AudioStreamAvailable(stream) : 0;
        d.samples.resize(static_cast<std::size_t>(available) / 2);
        const int got = available > 0 ? SDL_AudioStreamGet(stream, d.samples.data(), available) : 0;
        // The error text is copied before the stream is freed, since later SDL calls may replace
        // it.
        const std::string why = put && got == available ? std::string() : SDL_GetError();
        SDL_FreeAudioStream(stream);
        if (!why.empty() || !put) {
            error = "cannot convert its samples (" + why + ")";
            return false;
        }
    }
    // Drops an incomplete last frame: 7 stereo values become 6.
    d.samples.resize(d.samples.size() - d.samples.size() % static_cast<std::size_t>(channels));
    out = std::move(d);
    return true;
}

std::vector<std::uint8_t> encodeWav(const WavData& data) {
    const auto dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(data.channels);
    const auto rate = static_cast<std::uint32_t>(data.sampleRate);
    std::vector<std::uint8_t> v;
    v.reserve(44 + dataBytes);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the data.
    put32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, 1);
    put16(v, channels);
    put32(v, rate);
    // Bytes per second, then bytes per frame below: 22050 Hz mono gives 44100 and 2.
    put32(v, rate * channels * 2u);
    put16(v, static_cast<std::uint16_t>(channels * 2u));
    put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, dataBytes);
    for (std::int16_t s : data.samples) put16(v, static_cast<std::uint16_t>(s));
    return v;
}

}  // namespace platform

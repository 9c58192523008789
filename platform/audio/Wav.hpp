#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// PCM samples as the audio module keeps them: signed 16-bit, channels interleaved.
struct WavData {
    int sampleRate = 22050;             ///< Frames per second, Hz.
    int channels = 1;                   ///< 1 mono, 2 stereo.
    std::vector<std::int16_t> samples;  ///< frames × channels values.

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double durationSeconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

/// Decodes a RIFF/WAVE file held in memory with SDL's loader (integer PCM of 8 to 32 bits, float, ADPCM, A-law
/// and mu-law) into what the mixer takes: signed 16-bit, mono or stereo (more channels mixed down to two), at the
/// file's own rate, 8000..192000 Hz. A file cut short is refused. On failure returns false with `error` saying
/// what is wrong (no file name: the caller adds it); `out` is then left untouched.
bool decodeWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

/// Encodes 16-bit PCM as a canonical 44-byte-header WAV file.
std::vector<std::uint8_t> encodeWav(const WavData& data);

}  // namespace platform

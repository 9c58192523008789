#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/Wav.hpp"
#include "platform/core/Asset.hpp"

namespace platform {

/// A sound clip: 16-bit PCM samples read from a WAV file under assets/. A program-wide asset named in the clips
/// file (scenes/clips.yaml) and referred to by that name from AudioSource.clip in scene files.
class AudioClip final : public Asset {
public:
    using Asset::Asset;

    /// Reads a WAV file into a new clip named `name`. Null with `error` ("PATH: reason") when the file cannot be
    /// read or is not a WAV the module plays.
    static std::unique_ptr<AudioClip> load(std::string name, const std::string& path, std::string& error);

    const std::string& file() const { return m_file; }    ///< The WAV it was read from (empty for a built clip).
    int sampleRate() const { return m_data.sampleRate; }  ///< Hz.
    int channels() const { return m_data.channels; }      ///< 1 or 2; only mono clips are placed in 3D.
    std::size_t frames() const { return m_data.frames(); }
    double durationSeconds() const { return m_data.durationSeconds(); }  ///< At pitch 1, s.
    const WavData& data() const { return m_data; }

    /// Replaces the samples (a reloaded clips file, or a clip built in code). Sources that use the clip keep it;
    /// a playing device voice picks the new samples up at its next play.
    void setData(WavData data, std::string file = {});
    /// Bumped by every setData, so a device backend knows when to upload again.
    std::uint64_t revision() const { return m_revision; }

private:
    WavData m_data;
    std::string m_file;
    std::uint64_t m_revision = 0;
};

/// Reads a clips file, `clips: { NAME: PATH, ... }`, PATH relative to `rootDir` (the directory that holds
/// assets/) unless absolute, and adds a clip per entry to `assets`. A WAV that is missing or cannot be decoded
/// gives a clip of silence and one log line (category "audio") naming the clips file, line, column and reason.
/// A clip that already exists gets its samples replaced in place (references to it stay valid). Returns an
/// error message naming the file, line and column when the clips file itself is wrong (and adds nothing), or
/// empty.
std::string loadClips(Assets& assets, const std::string& clipsFile, const std::string& rootDir);

}  // namespace platform

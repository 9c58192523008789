#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"

namespace platform {

class AudioBackend;
class AudioSource;

/// Plays the scene's AudioSources. Once a frame, in the drawing phase (after the behaviours' frame and physics
/// hooks have set pitches and started clips), it advances every source's state and mirrors it to the backend:
/// OpenAL Soft on a sound device, or a null backend that plays nothing (headless runs, and machines whose sound
/// device cannot be opened: the game is then muted, never stopped).
class AudioSystem final : public System {
public:
    enum class Backend { Null, Device };

    /// `wanted` Device tries the default sound device and falls back to Null with one log line when there is none.
    explicit AudioSystem(Backend wanted = Backend::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The backend in use.
    Backend backend() const { return m_backendKind; }
    /// One line for logs and --help output: the device's name, or why the sound is muted.
    const std::string& status() const { return m_status; }

    /// Overall gain, 0..1 (a settings mute sets 0).
    void setMasterVolume(float gain);
    float masterVolume() const { return m_masterVolume; }

    /// Advances every source of `scene` by `seconds` and mirrors it to the backend (draw() does this with the
    /// frame's length).
    void update(Scene& scene, float seconds);

    void draw(Scene& scene) override;
    void onSceneUnloading(Scene& scene) override;

private:
    std::unique_ptr<AudioBackend> m_backend;
    Backend m_backendKind = Backend::Null;
    std::string m_status;
    float m_masterVolume = 1.0f;
    struct Seen {
        std::uint64_t plays = 0;
        std::uint64_t stops = 0;
    };
    /// The scene's sources as last mirrored and, beside each, its counters then.
    void track(const std::vector<AudioSource*>& sources);
    std::vector<AudioSource*> m_sources;
    std::vector<Seen> m_seen;
};

/// Sets the overall gain (0..1) of the running engine's sound, at once for every source.
void setMasterVolume(float gain);

}  // namespace platform

#pragma once

// Private to the audio module: the interface its device backends implement. No sound library header here.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.hpp"

namespace platform {

class AudioClip;

/// What a backend is told about one source each frame.
struct VoiceState {
    const AudioClip* clip = nullptr;
    bool restart = false;  ///< play() was called since the last frame: start the clip from its beginning.
    bool stop = false;     ///< stop() was called since then (and no play after it): silence the voice now.
    bool loop = false;
    float gain = 1.0f;   ///< 0..1, master volume included.
    float pitch = 1.0f;  ///< > 0 plays; ≤ 0 holds the voice silent.
    bool spatial = false;
    Vec3 position;                   ///< World, m (spatial voices).
    float referenceDistance = 5.0f;  ///< m.
};

/// A sound output. A voice started by `restart` plays to its clip's end (or for ever when looping) unless
/// told to `stop`. Voices are keyed by an id the caller keeps unique while the voice lives.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void setListener(const Vec3& position, const Quat& rotation) = 0;
    virtual void updateVoice(std::uintptr_t id, const VoiceState& state) = 0;
    virtual void releaseVoice(std::uintptr_t id) = 0;
    /// Called once per frame after every voice was updated.
    virtual void endFrame() {}
};

/// Opens the default OpenAL device. Null with `error` set when there is no device.
std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& deviceName, std::string& error);

}  // namespace platform

// The OpenAL Soft backend: one AL source per AudioSource, one AL buffer per clip (uploaded at first use).

#include <AL/al.h>
#include <AL/alc.h>

#include <map>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"

namespace platform {

namespace {

// Mirrors each frame's VoiceState onto OpenAL objects. A voice is made at a source's first start
// and lives until it is released; sample buffers are shared between voices and kept until the
// clip's revision changes or the backend is destroyed.
class OpenAlBackend final : public AudioBackend {
public:
    // The context must already be current, since the distance model is set on the current one.
    // With OpenAL's default rolloff of 1, a reference distance of 5 m gives full gain up to 5 m
    // and 5 / (5 + 5) = 0.5 at 10 m.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first. The context is then released before it is destroyed, and the device closes last.
    ~OpenAlBackend() override {
        for (auto& [id, v] : m_voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, b] : m_buffers) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    void setListener(const Vec3& p, const Quat& r) override {
        const Vec3 f = r * Vec3::forward();
        const Vec3 u = r * Vec3::up();
        // OpenAL is right-handed with -z ahead; our frame is left-handed with +z ahead: mirror z.
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        // OpenAL expects the ahead vector followed by the up vector. An unrotated listener looks
        // along +z here, which becomes (0, 0, -1).
        const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void updateVoice(std::uintptr_t id, const VoiceState& s) override {
        auto it = m_voices.find(id);
        if (it == m_voices.end()) {
            if (!s.restart) return;  // nothing to mirror until the source first plays
            Voice v;
            // Clears any earlier error, so the check below sees only the result of alGenSources.
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) {
                warnOnce("cannot make another OpenAL source; that sound stays silent");
                return;
            }
            it = m_voices.emplace(id, v).first;
        }
        Voice& v = it->second;
        if (s.stop) {
            alSourceStop(v.source);
            v.pausedByPitch = false;
        }
        // A source must be stopped before its buffer can change. bufferFor may also reset this
        // voice's clip and buffer through the map; v is a reference into it, so the comparison
        // below sees the reset and attaches the new buffer.
        if (s.restart && s.clip) {
            alSourceStop(v.source);
            const ALuint buffer = bufferFor(*s.clip);
            if (v.clip != s.clip || v.buffer != buffer) {
                alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
                v.clip = s.clip;
                v.buffer = buffer;
            }
        }
        alSourcef(v.source, AL_GAIN, s.gain);
        // OpenAL accepts only positive pitches, so a held voice gets 1 while the pause further
        // down keeps it silent.
        alSourcef(v.source, AL_PITCH, s.pitch > 0.0f ? s.pitch : 1.0f);
        alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        // A source that is not spatial is placed relative to the listener at offset zero, so it
        // follows the listener without panning or distance loss.
        alSourcei(v.source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
        if (s.spatial) {
            alSource3f(v.source, AL_POSITION, s.position.x, s.position.y, -s.position.z);
            alSourcef(v.source, AL_REFERENCE_DISTANCE, s.referenceDistance);
        } else {
            alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        }
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (s.restart && s.clip) {
            if (s.pitch > 0.0f) {
                alSourcePlay(v.source);
                v.pausedByPitch = false;
            } else {
                // Started at pitch 0: ready at the beginning, sounding once the pitch rises.
                alSourcePlay(v.source);
                alSourcePause(v.source);
                v.pausedByPitch = true;
            }
        } else if (s.pitch <= 0.0f && state == AL_PLAYING) {
            // Only a playing source is paused, so one that has already ended is not marked for
            // resuming.
            alSourcePause(v.source);
            v.pausedByPitch = true;
        } else if (s.pitch > 0.0f && v.pausedByPitch && state == AL_PAUSED) {
            // Playing a paused source continues from where it was held. The flag limits this to
            // pauses made here for pitch.
            alSourcePlay(v.source);
            v.pausedByPitch = false;
        }
    }

    // An id without a voice is normal: its source may never have played. The clip's buffer stays
    // cached for other voices.
    void releaseVoice(std::uintptr_t id) override {
        auto it = m_voices.find(id);
        if (it == m_voices.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        m_voices.erase(it);
    }

private:
    struct Voice {
        ALuint source = 0;
        const AudioClip* clip = nullptr;
        ALuint buffer = 0;
        bool pausedByPitch = false;
    };
    // The revision is the clip's at upload time; a different one later means the samples here are
    // stale.
    struct Buffer {
        ALuint buffer = 0;
        std::uint64_t revision = 0;
    };

    // Returns the cached buffer while the clip's revision matches, and otherwise uploads the
    // samples again under a new buffer. Voices that were playing the old samples are stopped and
    // stay so until their next restart.
    ALuint bufferFor(const AudioClip& clip) {
        auto it = m_buffers.find(&clip);
        if (it != m_buffers.end() && it->second.revision == clip.revision()) return it->second.buffer;
        if (it != m_buffers.end()) {
            // New samples: detach the old buffer from every voice before it can be deleted.
            for (auto& [id, v] : m_voices)
                if (v.buffer == it->second.buffer) {
                    alSourceStop(v.source);
                    alSourcei(v.source, AL_BUFFER, 0);
                    v.buffer = 0;
                    v.clip = nullptr;
                }
            alDeleteBuffers(1, &it->second.buffer);
            m_buffers.erase(it);
        }
        Buffer b;
        b.revision = clip.revision();
        alGetError();
        alGenBuffers(1, &b.buffer);
        const WavData& d = clip.data();
        alBufferData(b.buffer, d.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, d.samples.data(),
                     static_cast<ALsizei>(d.samples.size() * sizeof(std::int16_t)), d.sampleRate);
        // A refused buffer is cached all the same, so the upload is not tried again until the
        // clip's revision changes.
        if (alGetError() != AL_NO_ERROR) warnOnce("OpenAL refused the samples of clip \"" + clip.name() + "\"");
        m_buffers.emplace(&clip, b);
        return b.buffer;
    }

    void warnOnce(const std::string& text) {
        if (m_warned) return;
        m_warned = true;
        logLine("audio", text);
    }

    ALCdevice* m_device;
    ALCcontext* m_context;
    std::map<std::uintptr_t, Voice> m_voices;
    std::map<const AudioClip*, Buffer> m_buffers;
    bool m_warned = false;
};

}  // namespace

std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& deviceName, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device (the default OpenAL device cannot be opened)";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context is made current before the backend is constructed because its constructor
    // already issues AL calls. Each failure undoes what was opened so far; on success the backend
    // owns both handles.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device opened but no OpenAL context could be made on it";
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName = name ? name : "default";
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform

#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

namespace platform {

/// Plays a clip from its object. The playing state, the number of plays and the playback position live here, so
/// headless runs (null backend) and tests see the same state a sound device would be given; the AudioSystem
/// advances it once a frame and mirrors it to the device.
class AudioSource final : public Component {
public:
    AudioClip* clip = nullptr;       ///< The clip to play (asset name in scene files); none plays nothing.
    bool playOnAwake = true;         ///< Starts playing each time the object becomes active in the hierarchy.
    bool loop = false;               ///< Starts over at the clip's end instead of stopping.
    float volume = 1.0f;             ///< Gain, 0 (silent) .. 1 (as recorded); clamped when mirrored.
    float pitch = 1.0f;              ///< Playback rate, 1 as recorded, 2 an octave up; ≤ 0 holds it silent.
    bool spatial = false;            ///< Placed at the object's world position (mono clips) instead of in the head.
    float referenceDistance = 5.0f;  ///< Spatial: full volume up to this distance, m; half at twice it.

    /// Starts the clip from its beginning (again, if it is playing). Without a clip, or on an object that is not
    /// active in the hierarchy, it logs once and does nothing.
    void play();
    /// Stops and rewinds. Nothing happens when it is not playing.
    void stop();
    bool isPlaying() const { return m_playing; }
    /// Number of play() calls that started the clip, since the source was made.
    std::uint64_t plays() const { return m_plays; }
    /// Number of stop() calls (and deactivations) that cut a playing clip short.
    std::uint64_t stops() const { return m_stops; }
    /// Position in the clip, s (in clip time: at pitch 2 it runs twice as fast as the game's time).
    double timeSeconds() const { return m_timeSeconds; }

    /// Moves the playback position by `seconds` of game time; a non-looping clip stops at its end.
    void advance(float seconds);

    void onLoaded() override;
    void onActiveChanged(bool activeInHierarchy) override;

    static void describe(Describer<AudioSource>& d);

private:
    bool m_playing = false;
    std::uint64_t m_plays = 0;
    std::uint64_t m_stops = 0;
    double m_timeSeconds = 0.0;
    bool m_warned = false;  ///< The "cannot play" line was logged already.
};

/// Where the player hears from: the first active AudioListener in scene order (put it on the camera that shows
/// the view). Without one the listener stands at the origin looking along +z.
class AudioListener final : public Component {
public:
    static void describe(Describer<AudioListener>& d);
};

/// Registers AudioSource and AudioListener.
void registerAudio();

}  // namespace platform

/*
 * Keeps a source's playback state in game time, apart from the sound device. Starting and stopping
 * set the playing flag, rewind and raise counters, which let the once-a-frame mirror notice
 * changes between two frames. The load and activation hooks go through the same two calls.
 */
#include "platform/audio/AudioSource.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

void AudioSource::play() {
    if (!clip || !object().activeInHierarchy()) {
        if (!m_warned)
            logLine("audio", "AudioSource on " + object().path() + ": cannot play " +
                                 (clip ? "on an inactive object" : "without a clip"));
        m_warned = true;
        return;
    }
    m_playing = true;
    m_timeSeconds = 0.0;
    ++m_plays;
}

void AudioSource::stop() {
    if (m_playing) ++m_stops;
    m_playing = false;
    m_timeSeconds = 0.0;
}

void AudioSource::advance(float seconds) {
    if (!m_playing || !clip || pitch <= 0.0f) return;
    const double length = clip->durationSeconds();
    m_timeSeconds += static_cast<double>(seconds) * pitch;
    if (m_timeSeconds < length) return;
    if (loop && length > 0.0) {
        // Keeps the overshoot so the loop stays in time: at 1.9 s of a 2 s clip, a 0.5 s step
        // gives 2.4, wrapped to 0.4.
        m_timeSeconds = std::fmod(m_timeSeconds, length);
    } else {
        // A natural end leaves m_stops alone, so the AudioSystem sends no stop and the device
        // voice plays out its own tail.
        m_playing = false;
        m_timeSeconds = 0.0;
    }
}

void AudioSource::onLoaded() {
    if (playOnAwake && clip && object().activeInHierarchy()) play();
}

void AudioSource::onActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) stop();
    else if (playOnAwake && clip) play();
}

void AudioSource::describe(Describer<AudioSource>& d) {
    d.field("clip", &AudioSource::clip).field("playOnAwake", &AudioSource::playOnAwake);
    d.field("loop", &AudioSource::loop).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch);
    d.field("spatial", &AudioSource::spatial).field("referenceDistance", &AudioSource::referenceDistance);
    d.op("play", &AudioSource::play).op("stop", &AudioSource::stop);
}

void AudioListener::describe(Describer<AudioListener>&) {}

void registerAudio() {
    Registry& r = Registry::instance();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
}

}  // namespace platform

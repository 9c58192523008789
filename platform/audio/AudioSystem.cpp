#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

AudioSystem::AudioSystem(Backend wanted) {
    if (wanted == Backend::Device) {
        std::string device, error;
        m_backend = openOpenAlBackend(device, error);
        if (m_backend) {
            m_backendKind = Backend::Device;
            m_status = "sound device \"" + device + "\"";
        } else {
            m_status = "muted: " + error;
        }
    } else {
        m_status = "muted: null sound backend";
    }
    logLine("audio", m_status);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setMasterVolume(float gain) { m_masterVolume = clamp01(gain); }

void AudioSystem::update(Scene& scene, float seconds) {
    const std::vector<AudioSource*> sources = scene.componentsOfType<AudioSource>();
    std::set<const AudioSource*> live;
    for (AudioSource* s : sources) {
        s->advance(seconds);
        live.insert(s);
    }
    if (m_backend) {
        Vec3 listenerPos;
        Quat listenerRot;
        scene.forEach([&, found = false](Object& o) mutable {
            if (found || !o.getComponent<AudioListener>() || !o.activeInHierarchy()) return;
            listenerPos = o.transform().position();
            listenerRot = o.transform().rotation();
            found = true;
        });
        m_backend->setListener(listenerPos, listenerRot);
    }
    // Forget sources that are gone (their ids may be reused by new components).
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        if (m_backend) m_backend->releaseVoice(reinterpret_cast<std::uintptr_t>(it->first));
        it = m_seen.erase(it);
    }
    for (AudioSource* s : sources) {
        Seen& seen = m_seen[s];
        VoiceState v;
        // A stop after the last play silences the voice; a play after a stop in the same frame restarts it. A
        // short clip that started and ended within one frame is still started on the device.
        v.stop = s->stops() != seen.stops && !s->isPlaying();
        v.restart = s->plays() != seen.plays && !v.stop;
        seen = {s->plays(), s->stops()};
        if (!m_backend) continue;
        v.clip = s->clip;
        v.loop = s->loop;
        v.gain = clamp01(s->volume) * m_masterVolume;
        v.pitch = s->pitch;
        v.spatial = s->spatial;
        v.position = s->transform().position();
        v.referenceDistance = std::max(s->referenceDistance, 0.01f);
        m_backend->updateVoice(reinterpret_cast<std::uintptr_t>(s), v);
    }
    if (m_backend) m_backend->endFrame();
}

void AudioSystem::draw(Scene& scene) {
    Engine* e = Engine::current();
    update(scene, e ? e->time().frameSeconds : 0.0f);
}

void AudioSystem::onSceneUnloading(Scene&) {
    if (m_backend)
        for (const auto& [s, seen] : m_seen) m_backend->releaseVoice(reinterpret_cast<std::uintptr_t>(s));
    m_seen.clear();
}

}  // namespace platform

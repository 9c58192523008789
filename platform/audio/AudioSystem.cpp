#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <unordered_map>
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
    const Engine* engine = Engine::current();
    const bool paused = engine && engine->paused();
    // The scene's own lists: no walk of the tree, and advancing a source adds nothing to it.
    const std::vector<AudioSource*>& sources = scene.components<AudioSource>();
    for (AudioSource* s : sources) s->advance(seconds);
    if (m_backend) {
        Vec3 listenerPos;
        Quat listenerRot;
        for (AudioListener* l : scene.components<AudioListener>()) {
            if (!l->object().activeInHierarchy()) continue;
            listenerPos = l->transform().position();
            listenerRot = l->transform().rotation();
            break;
        }
        m_backend->setListener(listenerPos, listenerRot);
    }
    if (sources != m_sources) track(sources);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i];
        Seen& seen = m_seen[i];
        VoiceState v;
        // A stop after the last play silences the voice; a play after a stop in the same frame restarts it. A
        // short clip that started and ended within one frame is still started on the device.
        v.stop = s->stops() != seen.stops && !s->isPlaying();
        v.restart = s->plays() != seen.plays && !v.stop;
        seen = {s->plays(), s->stops()};
        if (!m_backend) continue;
        v.clip = s->clip;
        v.loop = s->loop;
        // A paused game is silent; its voices go on where they were when it resumes.
        v.gain = paused ? 0.0f : clamp01(s->volume) * m_masterVolume;
        v.pitch = s->pitch;
        v.spatial = s->spatial;
        v.position = s->transform().position();
        v.referenceDistance = std::max(s->referenceDistance, 0.01f);
        m_backend->updateVoice(reinterpret_cast<std::uintptr_t>(s), v);
    }
    if (m_backend) m_backend->endFrame();
}

void AudioSystem::track(const std::vector<AudioSource*>& sources) {
    // The scene's sources changed: keep the counters of those still there, release the voices of those gone
    // (their addresses may be reused by new components).
    std::unordered_map<const AudioSource*, Seen> before;
    for (std::size_t i = 0; i < m_sources.size(); ++i) before.emplace(m_sources[i], m_seen[i]);
    std::vector<Seen> seen(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (auto it = before.find(sources[i]); it != before.end()) {
            seen[i] = it->second;
            before.erase(it);
        }
    if (m_backend)
        for (const auto& [s, unused] : before) m_backend->releaseVoice(reinterpret_cast<std::uintptr_t>(s));
    m_sources.assign(sources.begin(), sources.end());
    m_seen = std::move(seen);
}

void AudioSystem::draw(Scene& scene) {
    Engine* e = Engine::current();
    update(scene, e ? e->time().frameSeconds : 0.0f);
}

void AudioSystem::onSceneUnloading(Scene&) {
    if (m_backend)
        for (AudioSource* s : m_sources) m_backend->releaseVoice(reinterpret_cast<std::uintptr_t>(s));
    m_sources.clear();
    m_seen.clear();
}

void setMasterVolume(float gain) {
    if (Engine* e = Engine::current())
        for (System* s : e->systems())
            if (auto* audio = dynamic_cast<AudioSystem*>(s)) audio->setMasterVolume(gain);
}

}  // namespace platform

/*
 * Plays keyframed states by posing a target object's local transform. play() and restart() lead to
 * start(), which records the target's present pose and resets the clocks; advance() then moves the
 * time on once a frame, and apply() samples the keys and blends from the recorded pose. The
 * readers at the end build the states from scene data and enforce the key order and durations that
 * the sampling and looping rely on.
 */
#include "platform/anim/Animation.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

namespace {

/// Linear interpolation of one channel over the keys that set it; false when no key sets it. Before the first
/// such key its value holds, after the last the last one's; at a key's time its value exactly.
template <class Get>
bool sample(const std::vector<AnimationKey>& keys, float t, Get get, Vec3& out) {
    // prev is the latest key before t that sets this channel. With values 0 at 0 s and 90 at 1 s,
    // t = 0.25 gives 0 + 90 * 0.25 = 22.5.
    const AnimationKey* prev = nullptr;
    for (const AnimationKey& k : keys) {
        const std::optional<Vec3>& value = get(k);
        // A key without this channel is skipped, so the motion runs straight across it between the
        // neighbours that do set it.
        if (!value) continue;
        if (k.t >= t) {
            if (!prev || k.t == t) {
                out = *value;
            } else {
                const Vec3& a = *get(*prev);
                // Dividing by the key distance needs strictly increasing times, which the state
                // reader enforces.
                out = a + (*value - a) * ((t - prev->t) / (k.t - prev->t));
            }
            return true;
        }
        prev = &k;
    }
    if (!prev) return false;
    out = *get(*prev);
    return true;
}

std::string stateNames(const std::vector<AnimationState>& states) {
    std::string s;
    for (const AnimationState& st : states) s += (s.empty() ? "" : ", ") + st.name;
    return s.empty() ? "none" : s;
}

}  // namespace

void Animation::play(std::string_view name) {
    // This also holds for a state that has finished: it stays at its end, and only restart()
    // rewinds it. After stop() it carries on from where it stood.
    if (m_current >= 0 && states[static_cast<std::size_t>(m_current)].name == name) {
        m_stopped = false;
        return;
    }
    restart(name);
}

void Animation::restart(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return start(i);
    // insert() reports true only for a name not seen before, so a call repeated every frame logs
    // once per component.
    if (m_unknownLogged.insert(std::string(name)).second)
        logLine("anim", "Animation on " + object().path() + ": no state named \"" + std::string(name) +
                            "\" (states: " + stateNames(states) + ")");
}

void Animation::stop() { m_stopped = true; }

const std::string& Animation::currentState() const {
    // Static, so the returned reference stays valid when there is no current state.
    static const std::string none;
    return m_current >= 0 ? states[static_cast<std::size_t>(m_current)].name : none;
}

bool Animation::isPlaying() const {
    if (m_current < 0 || m_stopped) return false;
    const AnimationState& s = states[static_cast<std::size_t>(m_current)];
    // advance() clamps a finished state to exactly its duration, which makes this comparison false
    // at the end.
    return s.loop || m_time < s.duration;
}

void Animation::start(std::size_t index) {
    const AnimationState& s = states[index];
    Object* target = s.target ? s.target : &object();
    // Tested before m_current changes, so the first state played takes its pose at once, with
    // nothing to ease from. The starting pose is read from the new state's target, which may
    // differ from the previous state's.
    m_blending = blendSeconds > 0.0f && m_current >= 0;
    m_fromRotation = target->transform().localRotation;
    m_fromPosition = target->transform().localPosition;
    m_current = static_cast<int>(index);
    m_time = 0.0f;
    m_blendTime = 0.0f;
    m_fresh = true;
    m_stopped = false;
    // Poses the target right away. During a blend the weight is still 0 here, so the channels the
    // state sets keep the recorded pose.
    apply();
}

void Animation::advance(float seconds) {
    if (m_current < 0 || m_stopped) return;
    // The first advance after a start consumes no time, so the start of the state is drawn before
    // it moves.
    if (m_fresh) {
        m_fresh = false;
    } else {
        const AnimationState& s = states[static_cast<std::size_t>(m_current)];
        m_time += seconds;
        m_blendTime += seconds;
        // Keeps the remainder when wrapping: with a duration of 0.3 s, 0.25 + 0.1 becomes 0.05.
        // The duration test avoids fmod by zero, which gives NaN.
        if (s.loop && s.duration > 0.0f) m_time = std::fmod(m_time, s.duration);
        else if (m_time > s.duration) m_time = s.duration;
    }
    apply();
}

void Animation::apply() {
    const AnimationState& s = states[static_cast<std::size_t>(m_current)];
    Transform& tr = (s.target ? s.target : &object())->transform();
    // The weight runs from 0 to 1: 0.05 s into a 0.2 s blend it is 0.25. Once it reaches 1 the
    // blend is switched off and the sampled pose is used alone.
    const float w = m_blending ? clamp01(m_blendTime / blendSeconds) : 1.0f;
    if (w >= 1.0f) m_blending = false;
    Vec3 v;
    // The lambda must return a reference, since sample() keeps a reference into the key's value.
    // During a blend the sampled value itself keeps moving, so the target eases towards a moving
    // pose.
    if (sample(
            s.keys, m_time, [](const AnimationKey& k) -> const std::optional<Vec3>& { return k.euler; }, v))
        tr.localRotation = w < 1.0f ? slerp(m_fromRotation, Quat::euler(v), w) : Quat::euler(v);
    if (sample(
            s.keys, m_time, [](const AnimationKey& k) -> const std::optional<Vec3>& { return k.position; }, v))
        tr.localPosition = w < 1.0f ? m_fromPosition + (v - m_fromPosition) * w : v;
}

void Animation::onLoaded() {
    if (!playOnStart.empty()) play(playOnStart);
}

void Animation::describe(Describer<Animation>& d) {
    d.field("states", &Animation::states).field("playOnStart", &Animation::playOnStart);
    d.field("blendSeconds", &Animation::blendSeconds);
}

void AnimationSystem::draw(Scene& scene) {
    Engine* e = Engine::current();
    update(scene, e ? e->time().frameSeconds : 0.0f);
}

void AnimationSystem::update(Scene& scene, float seconds) {
    // An inactive object's animation keeps its time and resumes from there when the object is
    // active again.
    for (Animation* a : scene.components<Animation>())
        if (a->object().activeInHierarchy()) a->advance(seconds);
}

bool FieldTraits<AnimationState>::read(AnimationState& v, const Node& n, FieldReader& r, std::string& e) {
    auto fail = [&](const Node& at, const std::string& why) {
        e = "at " + where(at) + ": " + why;
        return false;
    };
    if (!n.isMap()) return fail(n, "a state is a map {name, target, duration, loop, keys}");
    // Everything is read into a local state and moved to v only at the end, so a failed read
    // leaves v as it was.
    AnimationState s;
    s.target = &r.self();
    bool haveDuration = false;
    const Node* keys = nullptr;
    for (const auto& [k, value] : n.entries) {
        std::string err;
        if (k == "name") {
            if (!detail::readString(s.name, value, err) || s.name.empty())
                return fail(value, "name: a state needs a name");
        } else if (k == "target") {
            s.target = r.resolveObject(value, err);
            if (!s.target) return fail(value, "target: " + err);
        } else if (k == "duration") {
            if (!detail::readFloat(s.duration, value, err)) return fail(value, "duration: " + err);
            if (s.duration < 0.0f) return fail(value, "duration: must be 0 or more seconds");
            haveDuration = true;
        } else if (k == "loop") {
            if (!detail::readBool(s.loop, value, err)) return fail(value, "loop: " + err);
        } else if (k == "keys") {
            // Only remembered here and read after the loop, so the entries may come in any order
            // and key errors can name the state.
            keys = &value;
        } else {
            return fail(value, "unknown key \"" + k + "\" (name, target, duration, loop, keys)");
        }
    }
    const std::string label = "state \"" + s.name + "\"";
    // Catches a map with no name entry at all; an empty name was refused above.
    if (s.name.empty()) return fail(n, "a state needs a name");
    if (!keys || !keys->isSequence() || keys->items.empty())
        return fail(keys ? *keys : n, label + ": keys must be a list of at least one {t, euler, position}");
    for (const Node& kn : keys->items) {
        if (!kn.isMap()) return fail(kn, label + ": a key is a map {t, euler, position}");
        AnimationKey key;
        bool haveT = false;
        for (const auto& [k, value] : kn.entries) {
            std::string err;
            Vec3 vec;
            if (k == "t") {
                if (!detail::readFloat(key.t, value, err)) return fail(value, label + ": t: " + err);
                haveT = true;
            } else if (k == "euler" || k == "position") {
                // Reads three floats starting at x, so Vec3 must hold x, y and z next to each
                // other in that order.
                if (!detail::readFloats(&vec.x, 3, value, err)) return fail(value, label + ": " + k + ": " + err);
                (k == "euler" ? key.euler : key.position) = vec;
            } else {
                return fail(value, label + ": unknown key \"" + k + "\" in a key (t, euler, position)");
            }
        }
        if (!haveT) return fail(kn, label + ": a key needs its time t, s");
        if (!key.euler && !key.position) return fail(kn, label + ": a key needs euler or position (or both)");
        if (key.t < 0.0f) return fail(kn, label + ": t must be 0 or more seconds");
        // Equal times are refused too: 0.3 after 0.3 would leave no span to interpolate over.
        if (!s.keys.empty() && key.t <= s.keys.back().t)
            return fail(kn, label + ": keys must be in increasing time (t " + std::to_string(key.t) + " after " +
                                std::to_string(s.keys.back().t) + ")");
        s.keys.push_back(key);
    }
    // Without a duration the state ends at its last key. A single key at 0 s thus gives duration
    // 0, which is accepted as a fixed pose unless the state loops.
    if (!haveDuration) s.duration = s.keys.back().t;
    // A longer duration is allowed; the last key then holds until the end, or until the loop
    // wraps.
    if (s.duration < s.keys.back().t)
        return fail(n, label + ": duration " + std::to_string(s.duration) + " s ends before its last key");
    if (s.loop && s.duration <= 0.0f) return fail(n, label + ": a looping state needs a duration above 0");
    v = std::move(s);
    return true;
}

bool FieldTraits<std::vector<AnimationState>>::read(std::vector<AnimationState>& v, const Node& n, FieldReader& r,
                                                    std::string& e) {
    if (!n.isSequence()) {
        e = "expected a list of states [{name, target, duration, loop, keys}, ...]";
        return false;
    }
    std::vector<AnimationState> out;
    for (const Node& item : n.items) {
        AnimationState s;
        if (!FieldTraits<AnimationState>::read(s, item, r, e)) return false;
        // restart() takes the first state with a matching name, so a second one of that name could
        // not be reached.
        for (const AnimationState& other : out)
            if (other.name == s.name) {
                e = "at " + where(item) + ": two states named \"" + s.name + "\"";
                return false;
            }
        out.push_back(std::move(s));
    }
    v = std::move(out);
    return true;
}

void registerAnim() { Registry::instance().add<Animation>("Animation"); }

}  // namespace platform

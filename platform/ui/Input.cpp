/*
 * Turns raw axis values and key events into the state the game reads. Sources write through
 * setRaw, update moves each axis towards its target, and axis reads the result unless a capture or
 * an override takes its place. A raw value written after update shows only from the next update
 * on.
 */
#include "platform/ui/Input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"

namespace platform {

float Input::axis(std::string_view name) const {
    if (m_captured) return 0.0f;
    if (auto it = m_override.find(name); it != m_override.end()) return it->second;
    auto it = m_value.find(name);
    return it == m_value.end() ? 0.0f : it->second;
}

// The value stays until the same source writes again, so a source lets go by writing 0.
void Input::setRaw(std::string_view source, std::string_view axisName, float value) {
    auto it = m_raw.find(axisName);
    if (it == m_raw.end()) it = m_raw.emplace(std::string(axisName), std::map<std::string, float>{}).first;
    it->second[std::string(source)] = std::clamp(value, -1.0f, 1.0f);
}

// The ramped value keeps moving underneath, so a released axis resumes from there, not from the
// override.
void Input::setOverride(std::string_view axisName, std::optional<float> value) {
    if (value) {
        m_override[std::string(axisName)] = std::clamp(*value, -1.0f, 1.0f);
    } else if (auto it = m_override.find(axisName); it != m_override.end()) {
        m_override.erase(it);
    }
}

bool Input::keyPressedThisFrame(Key key, bool evenIfCaptured) const {
    if (m_captured && !evenIfCaptured) return false;
    auto it = m_pressedFrame.find(key);
    const Engine* e = Engine::current();
    // Comparing frame numbers lets a press expire by itself; without a current engine no press is
    // reported.
    return it != m_pressedFrame.end() && e && it->second == e->time().frameCount;
}

void Input::keyDown(Key key) {
    const Engine* e = Engine::current();
    // Only the first keyDown of a hold records a frame, so key repeats are not new presses.
    if (m_held.insert(key).second) m_pressedFrame[key] = e ? e->time().frameCount : 0;
}

void Input::keyUp(Key key) { m_held.erase(key); }

void Input::update(float seconds) {
    // At 1/60 s a step is 0.05, so 0 to 1 takes about 20 updates.
    const float step = kRampPerSecond * seconds;
    for (auto& [name, sources] : m_raw) {
        float target = 0.0f;
        // On equal strength, such as -1 and 1, the source first in name order wins.
        for (const auto& [src, v] : sources)
            if (std::abs(v) > std::abs(target)) target = v;
        float& cur = m_value[name];
        // Reversing direction snaps through zero first, as a real input package does.
        if (target != 0.0f && cur != 0.0f && (target > 0) != (cur > 0)) cur = 0.0f;
        if (cur < target) cur = std::min(cur + step, target);
        else if (cur > target) cur = std::max(cur - step, target);
    }
}

void Input::reset() {
    m_raw.clear();
    m_value.clear();
    m_override.clear();
    m_pressedFrame.clear();
    m_held.clear();
    m_captured = false;
}

// The match is exact and case-sensitive: "space" gives nullopt.
std::optional<Key> keyFromName(std::string_view name) {
    static const std::map<std::string, Key, std::less<>> keys = {
        {"S", Key::S},        {"Space", Key::Space},   {"Left", Key::Left}, {"Right", Key::Right},
        {"Up", Key::Up},      {"Down", Key::Down},     {"A", Key::A},       {"D", Key::D},
        {"W", Key::W},        {"Escape", Key::Escape}, {"F12", Key::F12},   {"P", Key::P},
        {"Start", Key::Start}};
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

// Written by hand: keep it in step with the table in keyFromName.
const char* keyNames() { return "S, Space, Left, Right, Up, Down, A, D, W, Escape, F12, P, Start"; }

Input& input() {
    static Input instance;
    return instance;
}

}  // namespace platform

#pragma once

#include <map>
#include <optional>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace platform {

/// Keys the game reads. `Start` is a game controller's Start button.
enum class Key { S, Space, Left, Right, Up, Down, A, D, W, Escape, F12, P, Start };

/// The input axes and keys. Every source (keyboard, game controller, the on-screen wheel, arrows and pedals)
/// writes a raw value per axis; the axis moves towards the strongest raw value with a short ramp
/// (kRampPerSecond) and springs back to 0 when none is held. A script can hold an axis at an exact value.
class Input {
public:
    static constexpr float kRampPerSecond = 3.0f;  ///< Axis change per second towards its target, 1/s.

    /// Axis value in [-1, 1]; unknown axes read 0. The game's axes: "Horizontal", "Vertical".
    float axis(std::string_view name) const;
    /// True in the frame in which the key went down (keys go down in a frame's input phase).
    /// `evenIfCaptured`: what the overlay that holds the input reads.
    bool keyPressedThisFrame(Key key, bool evenIfCaptured = false) const;
    bool keyHeld(Key key, bool evenIfCaptured = false) const {
        return (evenIfCaptured || !m_captured) && m_held.count(key) != 0;
    }

    /// While a full-screen overlay holds the input (a video ad on show), the game reads every axis as 0 and no
    /// key is down or pressed; the keys still go down and up underneath, so nothing sticks when it ends.
    void setCaptured(bool on) { m_captured = on; }
    /// The key's press of this frame has been handled: nobody reads it as pressed any more.
    void consumePress(Key key) { m_pressedFrame.erase(key); }
    bool captured() const { return m_captured; }

    /// A source's raw value for an axis (source: "keyboard", "controller", "wheel", "arrows", "pedals").
    void setRaw(std::string_view source, std::string_view axisName, float value);
    /// Holds the axis at exactly `value` (scripts, tests); nullopt releases it to its sources.
    void setOverride(std::string_view axisName, std::optional<float> value);
    void keyDown(Key key);
    void keyUp(Key key);

    /// After polling: moves the axes towards their targets by `seconds` of ramp.
    void update(float seconds);
    /// Everything back to rest (a new run of the game).
    void reset();

private:
    std::map<std::string, std::map<std::string, float>, std::less<>> m_raw;  ///< axis -> source -> value
    std::map<std::string, float, std::less<>> m_value;
    std::map<std::string, float, std::less<>> m_override;
    std::map<Key, std::uint64_t> m_pressedFrame;  ///< Frame number at which each key last went down.
    std::set<Key> m_held;
    bool m_captured = false;
};

/// The input of the running game.
Input& input();

/// A key by its name as scenes and scripts write it ("S", "Space", "Left", ...); nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
/// The names keyFromName knows, for messages.
const char* keyNames();

}  // namespace platform

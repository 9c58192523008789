#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

/// One key of a state: at `t` seconds the target has these local Euler angles and/or this local position.
struct AnimationKey {
    float t = 0.0f;                ///< s from the state's start, 0..duration, increasing from key to key.
    std::optional<Vec3> euler;     ///< Local rotation, degrees (R = Ry·Rx·Rz); angles beyond 360 turn further.
    std::optional<Vec3> position;  ///< Local position, m.
};

/// A named state: a short keyframed motion of one object (the player's own object or one below it).
/// Between keys the Euler angles and the position change linearly; before the first key the first key holds,
/// after the last the last one holds. A channel (rotation, position) that no key sets is left alone.
struct AnimationState {
    std::string name;
    Object* target = nullptr;        ///< Object moved; the player's own object when the scene names none.
    float duration = 0.0f;           ///< s, > 0; the last key's time when the scene gives none.
    bool loop = false;               ///< Starts over after `duration` instead of holding the end.
    std::vector<AnimationKey> keys;  ///< At least one.
};

/// Plays named states on objects, one state at a time: `play("wheelleft")`. Advanced once a frame by the
/// AnimationSystem; a state played during a frame shows its first key in that frame and moves from the next.
/// Switching to another state eases from the pose the target has over `blendSeconds`.
class Animation final : public Component {
public:
    std::vector<AnimationState> states;
    std::string playOnStart;    ///< State played when the scene loads; empty for none.
    float blendSeconds = 0.0f;  ///< s, ≥ 0: switching states eases from the current pose for this long.

    /// Plays the state named `name` from its start. Playing the state that is already current does not rewind
    /// it (a steering input held for many frames keeps its turn going). An unknown name is logged once and
    /// changes nothing.
    void play(std::string_view name);
    /// Plays `name` from its start even when it is the current state.
    void restart(std::string_view name);
    /// Stops the current state where it is (the pose stays).
    void stop();

    /// Name of the current state (the last one played), empty before any.
    const std::string& currentState() const;
    /// True while the current state moves: a looping state, or one that has not yet reached its end.
    bool isPlaying() const;
    /// Time into the current state, s (wraps for looping states).
    float stateTime() const { return m_time; }

    /// Moves the current state on by `seconds` and poses its target.
    void advance(float seconds);

    void onLoaded() override;

    static void describe(Describer<Animation>& d);

private:
    void start(std::size_t index);
    void apply();

    int m_current = -1;
    float m_time = 0.0f;
    bool m_fresh = false;  ///< Played since the last advance: that advance shows t = 0.
    bool m_stopped = false;
    Quat m_fromRotation;  ///< Target's local pose when the state began (blending).
    Vec3 m_fromPosition;
    bool m_blending = false;
    float m_blendTime = 0.0f;  ///< s since the switch (a short state's own time stops at its end).
    std::set<std::string, std::less<>> m_unknownLogged;
};

/// Advances every Animation of the scene once a frame, in the drawing phase, so poses set there are the ones
/// drawn: add it to the engine before the drawing system.
class AnimationSystem final : public System {
public:
    void draw(Scene& scene) override;
    /// Advances every Animation of `scene` by `seconds`.
    static void update(Scene& scene, float seconds);
};

/// Reads a state from a scene file: `{ name: wheelleft, target: ./Wheel, duration: 0.3, loop: false,
/// keys: [ {t: 0, euler: [0, 0, 0]}, {t: 0.3, euler: [0, 0, 90], position: [0, 0, 0]} ] }`.
template <>
struct FieldTraits<AnimationState> {
    static const char* typeName() { return "animation state {name, target, duration, loop, keys}"; }
    static bool read(AnimationState& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(const AnimationState& v) { return v.name; }
};

/// The states of one player: also checks that no two share a name.
template <>
struct FieldTraits<std::vector<AnimationState>> {
    static const char* typeName() { return "list of animation states"; }
    static bool read(std::vector<AnimationState>& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(const std::vector<AnimationState>&) { return std::monostate{}; }
};

/// Registers Animation.
void registerAnim();

}  // namespace platform

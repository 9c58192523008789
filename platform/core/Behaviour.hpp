#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Present.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

class Component;

/// What a behaviour is told about a contact: the other side's object and collider.
struct Collision {
    Object* otherObject = nullptr;  ///< The other collider's object.
    Component* otherCollider = nullptr;
    Vec3 point;             ///< A contact point, world, m.
    Vec3 normal;            ///< Contact normal, world, pointing towards this object.
    Vec3 relativeVelocity;  ///< Velocity of the other side relative to this one, m/s.
};

/// Base of the game's behaviours: a component with hooks that the engine calls.
///
/// Timing and ordering (the engine guarantees these; the game relies on them):
/// - Only behaviours on objects active in the hierarchy get calls.
/// - On a scene load, every behaviour on an active object gets onCreate (scene-file order, depth first), then
///   every one onStart, then frames begin. A behaviour whose object becomes active later gets onCreate at that
///   moment and onStart before its next frame or physics step. Each gets onCreate and onStart once.
/// - Each frame: button presses/releases and widget events run their bound operations; onFrame; due timers and
///   routines; zero or more physics steps (onPhysicsStep, then the simulation, then onCollision* and
///   onTrigger*); drawing; onGui; the requested scene load, if any. The full order is written once, in
///   Engine::runFrame.
/// - Inside onPhysicsStep, collision and trigger hooks, time().deltaTime is the physics step (0.02 s).
class Behaviour : public Component {
public:
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onGui() {}
    virtual void onCollisionBegin(const Collision& /*c*/) {}
    virtual void onCollisionEnd(const Collision& /*c*/) {}
    virtual void onTriggerEnter(Component& /*otherCollider*/) {}
    virtual void onTriggerLeave(Component& /*otherCollider*/) {}
    /// A button on this object was pressed down / released by the player.
    virtual void onButtonPress() {}
    virtual void onButtonRelease() {}
    /// True for the few behaviours that get onFrame while the game is paused (the pause menu itself).
    virtual bool runsWhilePaused() const { return false; }

    bool created() const { return m_created; }
    bool started() const { return m_started; }

    /// Runs `routine` from its next wait on; it is destroyed with this behaviour.
    void startRoutine(Routine routine);
    /// Calls the registered operation `op` of this behaviour after `delaySeconds`, then every `periodSeconds`
    /// (> 0), for as long as the object lives. An unknown operation is logged and ignored.
    void invokeRepeating(const std::string& op, float delaySeconds, float periodSeconds);
    /// Stops every repeating timer of this behaviour.
    void cancelInvoke();
    /// True when `p` is set; otherwise logs once, with this behaviour's scene and object path, that `what` (a
    /// field, or a thing looked up) is not set, so that the step that needs it can be skipped.
    bool present(const void* p, std::string_view what) const { return platform::present(*this, p, what); }

private:
    friend class Scene;
    friend class Engine;
    struct Timer {
        std::string op;
        double nextTime = 0.0;  ///< Game time, s.
        float periodSeconds = 0.0f;
    };
    bool m_created = false;
    bool m_started = false;
    std::vector<Routine> m_routines;
    std::vector<Timer> m_timers;
};

}  // namespace platform

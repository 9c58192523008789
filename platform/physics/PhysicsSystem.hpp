#pragma once

#include <map>
#include <memory>

#include "platform/core/Engine.hpp"

namespace platform {

namespace physics::detail {
class World;
}

/// The physics backend: one world per loaded scene, made when the scene is built and destroyed before it
/// unloads. Each physicsStep moves the world by exactly the given step:
///  1. structural changes (objects activated or deactivated, colliders rescaled, mass changed) are applied;
///  2. bodies and colliders that scene code moved are taken to their objects' poses (velocity kept);
///  3. every wheel casts and adds its forces; forces added by code are applied;
///  4. one simulation step; objects of dynamic bodies take their bodies' poses;
///  5. collision begin/end and trigger enter/leave, buffered during the step, go to the behaviours on both
///     sides (the collider's object and, when different, its body's object), pairs in scene order.
/// A collider that leaves the world (deactivated) ends its contacts without an event.
class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void onSceneBuilt(Scene& scene) override;
    void onSceneUnloading(Scene& scene) override;
    void physicsStep(Scene& scene, float seconds) override;

    /// Whether `scene` has a world of this system.
    bool hasWorld(const Scene& scene) const { return m_worlds.count(&scene) != 0; }

private:
    std::map<const Scene*, std::unique_ptr<physics::detail::World>> m_worlds;
};

}  // namespace platform

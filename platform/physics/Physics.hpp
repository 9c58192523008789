#pragma once

#include <optional>

#include "platform/core/Math.hpp"

namespace platform {

class Collider;
class RigidBody;
class Scene;

/// Registers the physics components: RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
/// WheelCollider.
void registerPhysics();

namespace physics {

/// What a cast found first.
struct RaycastHit {
    Vec3 point;                    ///< World, m.
    Vec3 normal;                   ///< Surface normal at the point, world, unit.
    float distance = 0.0f;         ///< Along the cast direction from the origin, m (the shape's travel).
    Collider* collider = nullptr;  ///< The collider hit.
    RigidBody* body = nullptr;     ///< Its body, or null for static scenery.
};

/// Which colliders a cast sees.
struct CastFilter {
    const RigidBody* ignoreBody = nullptr;  ///< Skip every collider of this body (a car's own casts).
    bool hitTriggers = false;
};

/// A shape swept by shapeCast.
struct CastShape {
    enum class Kind { Sphere, Box, Cylinder };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;  ///< Sphere and cylinder, m.
    Vec3 halfExtents;     ///< Box: half edge lengths, m. Cylinder: x = half width along its axis (local x).
    Quat rotation;        ///< World orientation of the shape.

    static CastShape sphere(float r) { return {Kind::Sphere, r, {}, {}}; }
    static CastShape box(const Vec3& half, const Quat& rot) { return {Kind::Box, 0.0f, half, rot}; }
    /// A cylinder of `radius` whose axis is the local x of `rot`, `halfWidth` each side.
    static CastShape cylinder(float r, float halfWidth, const Quat& rot) {
        return {Kind::Cylinder, r, {halfWidth, r, r}, rot};
    }
};

/// The nearest hit along a ray in the physics world of `scene`, within maxDistance (m). `direction` need not be
/// unit. Static scenery, bodies and (optionally) triggers; nothing when the scene has no physics world.
std::optional<RaycastHit> raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                                  const CastFilter& filter = {});
/// In the active scene.
std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  const CastFilter& filter = {});
/// The first hit of `shape` swept from `origin` along `direction` over maxDistance (m); `distance` is how far the
/// shape's centre travelled. Start from clear space: a shape that already overlaps a collider may miss it.
std::optional<RaycastHit> shapeCast(Scene& scene, const CastShape& shape, const Vec3& origin, const Vec3& direction,
                                    float maxDistance, const CastFilter& filter = {});
std::optional<RaycastHit> shapeCast(const CastShape& shape, const Vec3& origin, const Vec3& direction,
                                    float maxDistance, const CastFilter& filter = {});

/// Gravity of every physics world, m/s²: (0, −9.81, 0).
Vec3 gravity();

}  // namespace physics
}  // namespace platform

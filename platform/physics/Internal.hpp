#pragma once

// Engine-internal links between the physics components and the world of their scene (no library types here).

#include <algorithm>

#include "platform/core/Math.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {
class Scene;
namespace physics::detail {

/// A body's state as its wheels read it in one step, taken once per body and step (the world transforms walk
/// the parents, and the tyre forces of one wheel do not move the body before the next wheel runs).
struct BodyFrame {
    Vec3 com;       ///< World centre of mass, m.
    Vec3 velocity;  ///< m/s.
    Vec3 angular;   ///< rad/s.
    float mass = 0.0f;
    float inverseInertia[3][3] = {};  ///< World axes, 1/(kg·m²): R · diag(1/I) · Rᵀ.

    explicit BodyFrame(const RigidBody& b)
        : com(b.worldCenterOfMass()), velocity(b.velocity()), angular(b.angularVelocity()), mass(b.mass) {
        const Quat rot = b.transform().rotation();
        const Vec3 x = rot * Vec3::right(), y = rot * Vec3::up(), z = rot * Vec3::forward();
        const float axes[3][3] = {{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}};  // rows: the body's axes
        const Vec3 inertia = b.inertiaTensor();
        const float inv[3] = {1.0f / inertia.x, 1.0f / inertia.y, 1.0f / inertia.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) inverseInertia[i][j] += axes[k][i] * axes[k][j] * inv[k];
    }
    Vec3 pointVelocity(const Vec3& p) const { return velocity + cross(angular, p - com); }
    /// The mass that an impulse along `dir` at `applied` meets at `sensed` (both world points), kg:
    /// 1 / (1/M + (r_s × d) · I⁻¹ · (r_a × d)). Turning makes it smaller than the mass itself.
    float effectiveMass(const Vec3& sensed, const Vec3& applied, const Vec3& dir) const {
        const Vec3 rs = cross(sensed - com, dir);
        const Vec3 ra = cross(applied - com, dir);
        const float r[3] = {rs.x, rs.y, rs.z};
        float turn = 0.0f;
        for (int i = 0; i < 3; ++i)
            turn += r[i] * (inverseInertia[i][0] * ra.x + inverseInertia[i][1] * ra.y + inverseInertia[i][2] * ra.z);
        const float inv = 1.0f / std::max(mass, 1e-4f) + std::max(0.0f, turn);
        return 1.0f / inv;
    }
};

/// Something that shapes the world changed in `scene` (activation, colliders, kinematic flag, centre of mass):
/// its world rebuilds its bodies before the next step. A scene without a world ignores it.
void structureChanged(const Scene& scene);

}  // namespace physics::detail
}  // namespace platform

#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

namespace physics::detail {
class World;
}

/// An optional vector field: absent in the scene file means "computed" (centre of mass, inertia).
template <>
struct FieldTraits<std::optional<Vec3>> {
    static const char* typeName() { return "vector [x, y, z]"; }
    static bool read(std::optional<Vec3>& v, const Node& n, FieldReader& r, std::string& e) {
        if (n.isNull()) {
            v.reset();
            return true;
        }
        Vec3 x;
        if (!FieldTraits<Vec3>::read(x, n, r, e)) return false;
        v = x;
        return true;
    }
    static FieldValue get(const std::optional<Vec3>& v) { return v ? FieldValue(*v) : FieldValue(std::monostate{}); }
};

/// A simulated body: its object follows the simulation, and when scene code moves the object (a teleport, a
/// reset) the body follows at the next physics step, keeping its velocity. The body's shape is every collider
/// on its object and on descendants that have no body of their own; the mass is shared among them by volume,
/// which gives the centre of mass and the inertia tensor unless those are set.
///
/// Values are read and written on the main thread at any time; forces added between two steps act during the
/// next step and are then cleared.
class RigidBody final : public Component {
public:
    float mass = 1.0f;          ///< kg, > 0.
    float drag = 0.0f;          ///< Linear damping, fraction of velocity lost per second, 0..1.
    float angularDrag = 0.05f;  ///< Angular damping, fraction lost per second, 0..1.
    /// Air resistance: a force −airDrag·|v|·v through the centre of mass, N·s²/m², >= 0 (½·ρ·c_d·A of a car).
    float airDrag = 0.0f;
    bool useGravity = true;
    /// Moved only by its object's transform (scene code, animation); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;

    /// Velocity of the centre of mass, world, m/s.
    Vec3 velocity() const { return m_velocity; }
    void setVelocity(const Vec3& v);
    /// World, rad/s.
    Vec3 angularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(const Vec3& w);

    /// Centre of mass in the object's local frame, m: the set value, else the colliders' volume centroid.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    /// Back to the computed centre of mass.
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    /// Diagonal of the inertia tensor about the centre of mass in the object's axes, kg·m²: the set value, else
    /// computed from the colliders (each a uniform solid; off-diagonal terms are dropped).
    Vec3 inertiaTensor() const;
    void setInertiaTensor(const Vec3& diagonal);
    void resetInertiaTensor();

    /// Force through the centre of mass, world, N.
    void addForce(const Vec3& force);
    /// Force at a world point, N; adds the torque about the centre of mass.
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint);
    /// World, N·m.
    void addTorque(const Vec3& torque);
    /// Velocity of a world point of the body, m/s.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    /// Counts changes of mass, centre of mass or colliders (wheels recompute their sprung masses on a change).
    std::uint64_t massRevision() const;
    /// The colliders or wheels of this body changed (activation, size): recompute the centre of mass, inertia and
    /// sprung masses. Activation changes call it by themselves.
    void recomputeMassProperties();

    void onActiveChanged(bool activeInHierarchy) override;
    static void describe(Describer<RigidBody>& d);

private:
    friend class physics::detail::World;
    struct MassProperties {
        Vec3 centroid;  ///< Object frame, m.
        Vec3 inertia;   ///< Diagonal, kg·m², about the centre of mass.
    };
    const MassProperties& computed() const;

    std::optional<Vec3> m_centerOfMass;   ///< Set by the scene or code; absent = computed.
    std::optional<Vec3> m_inertiaTensor;  ///< Set by the scene or code; absent = computed.
    Vec3 m_velocity;
    Vec3 m_angularVelocity;
    Vec3 m_force;                  ///< Accumulated until the next step, world, N.
    Vec3 m_torque;                 ///< Accumulated until the next step, world, N·m.
    bool m_velocityDirty = false;  ///< Code set a velocity: the simulation takes it at the next step.
    mutable MassProperties m_computed;
    mutable bool m_computedValid = false;
    mutable float m_computedForMass = -1.0f;
    mutable std::uint64_t m_revision = 1;
};

}  // namespace platform

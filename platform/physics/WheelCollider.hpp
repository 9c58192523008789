#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

class Collider;
class RigidBody;

namespace physics::detail {
class World;
struct BodyFrame;
}  // namespace physics::detail

/// Suspension spring. The target position picks the rest point along the travel: 0 = fully extended (the wheel
/// hangs at the end of its travel), 1 = fully compressed.
struct JointSpring {
    float spring = 35000.0f;      ///< Stiffness k, N/m, >= 0.
    float damper = 4500.0f;       ///< Damping c, N·s/m, >= 0.
    float targetPosition = 0.5f;  ///< Rest point as a fraction of the travel, 0..1.
};

/// Load-normalised tyre force against slip: rises from 0 to the extremum (zero slope there), then moves to the
/// asymptote (zero slope there; usually down, but it may rise) and stays flat beyond it.
/// Force = stiffness · curve(|slip|) · load.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;    ///< Slip of the peak (forward: slip ratio; sideways: slip angle, rad), > 0.
    float extremumValue = 1.0f;   ///< Peak force / load.
    float asymptoteSlip = 0.8f;   ///< Slip from which the force stays flat, > extremumSlip.
    float asymptoteValue = 0.5f;  ///< Force / load beyond the asymptote slip.
    float stiffness = 1.0f;       ///< Multiplies the whole curve (grip), >= 0.

    /// stiffness · curve(|slip|), >= 0: the force per newton of load.
    float evaluate(float slip) const;
    bool operator==(const WheelFrictionCurve&) const = default;
};

/// The ground contact of a wheel in the last physics step.
struct WheelHit {
    Vec3 point;          ///< Contact point, world, m.
    Vec3 normal;         ///< Ground normal, world, unit.
    Vec3 forwardDir;     ///< Rolling direction in the ground plane (steer included), world, unit.
    Vec3 sidewaysDir;    ///< Towards the wheel's right in the ground plane, world, unit.
    float force = 0.0f;  ///< Suspension force (the tyre load), N.
    /// Slip ratio (wheel surface speed − ground speed) / max(|ground speed|, 1 m/s): > 0 spinning, < 0 braking.
    float forwardSlip = 0.0f;
    /// Slip angle atan(v_side / max(|v_forward|, 1 m/s)), rad: > 0 while the contact slides to the right.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;  ///< What the wheel stands on.
};

template <>
struct FieldTraits<JointSpring> {
    static const char* typeName() { return "spring {spring, damper, targetPosition}"; }
    static bool read(JointSpring& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(const JointSpring&) { return std::monostate{}; }
};
template <>
struct FieldTraits<WheelFrictionCurve> {
    static const char* typeName() {
        return "friction curve {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness}";
    }
    static bool read(WheelFrictionCurve& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(const WheelFrictionCurve&) { return std::monostate{}; }
};

/// A wheel on a rigid body (on the body's object or a descendant): a suspension cast from the mount along the
/// object's down axis, a spring-damper, a spinning wheel driven by motor and brake torque, and tyre forces from
/// slip curves. The model, with every formula and unit, is in docs/wheel-model.md. The mount is the object's
/// world position plus `center`; the wheel's up, forward and right are the object's axes.
class WheelCollider final : public Component {
public:
    // Set-up (scene data).
    float mass = 20.0f;               ///< Wheel mass, kg, > 0 (spin inertia ½·m·r²).
    float radius = 0.35f;             ///< m, > 0.
    float width = 0.2f;               ///< Tyre width, m, > 0 (the cast is a cylinder of this width).
    float wheelDampingRate = 0.25f;   ///< Spin damping b, N·m·s/rad, >= 0.
    float suspensionDistance = 0.3f;  ///< Travel D, m, >= 0.
    /// Where tyre forces act: metres above the wheel's base at rest, along the suspension (kept between the
    /// base and the mount; see docs/wheel-model.md).
    float forceAppPointDistance = 0.0f;
    /// The highest the force application point may sit above the wheel's base at rest, m, >= 0: the height of the
    /// suspension's roll centre, which a car's linkage keeps near the road. The mount bounds it as well.
    float maxForceAppPointDistance = 10.0f;
    Vec3 center;  ///< Mount offset in the object's frame, m.
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float rollingResistance = 0.015f;  ///< Rolling-resistance coefficient (torque c·load·r against the spin).
    /// How much the slip ratio counts against the sideways grip, >= 0: the sideways curve is read at the combined
    /// slip with the slip ratio's share multiplied by this. 1 = the two slips count alike; above 1 a spun-up or
    /// locked wheel gives up its sideways grip sooner, while a free-rolling one keeps all of it.
    float slipRatioWeight = 1.0f;

    // Controls, read every physics step.
    float motorTorque = 0.0f;  ///< N·m, positive drives forward.
    float brakeTorque = 0.0f;  ///< N·m, >= 0, opposes the spin.
    float steerAngle = 0.0f;   ///< Degrees about the up axis, positive turns right.

    /// Share of the body's mass carried by this wheel, kg: Σ over a body's wheels = its mass, and Σ m_i·r_i =
    /// mass · centre of mass in the ground plane. Recomputed when the mass or centre of mass changes.
    float sprungMass() const;
    bool isGrounded() const { return m_grounded; }
    /// The contact of the last step; false (and `hit` untouched) when the wheel touches nothing.
    bool getGroundHit(WheelHit& hit) const;
    /// World pose of the visible wheel: centre within the travel, rotation with steer and spin.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    /// Spin, rad/s (positive rolls forward); rpm = rad/s · 60 / 2π.
    float angularVelocity() const { return m_omega; }
    float rpm() const;
    /// Current compression from full extension, m, 0..suspensionDistance.
    float compression() const { return m_compression; }
    /// Force application distance actually used this step, m (the field kept to the travel geometry).
    float effectiveForceAppPointDistance() const;
    /// The body this wheel acts on (walks up the parents), or null.
    RigidBody* attachedRigidbody() const;

    void onActiveChanged(bool activeInHierarchy) override;
    static void describe(Describer<WheelCollider>& d);

private:
    friend class physics::detail::World;
    /// One physics step of length h on `body` (its state in `frame`): cast, suspension, spin, tyre forces
    /// (added to the body).
    void simulate(RigidBody& body, const physics::detail::BodyFrame& frame, float h);
    void refreshSprungMass() const;

    float m_omega = 0.0f;      ///< Spin, rad/s.
    bool m_held = false;       ///< Its brake kept it from turning in its last step, at a crawl (it can carry a pull).
    float m_spinAngle = 0.0f;  ///< Accumulated spin, rad, kept in [0, 2π).
    float m_steerFor = 0.0f;   ///< The steer angle that m_steerSin and m_steerCos belong to, degrees.
    float m_steerSin = 0.0f;   ///< sin and cos of half that angle.
    float m_steerCos = 1.0f;
    float m_compression = 0.0f;  ///< m.
    bool m_grounded = false;
    WheelHit m_hit;
    mutable float m_sprungMass = 0.0f;
    mutable std::uint64_t m_sprungRevision = 0;  ///< Body mass revision the sprung mass was computed for.
    mutable const RigidBody* m_sprungBody = nullptr;
    mutable std::vector<const WheelCollider*> m_siblings;  ///< Every wheel of the body, this one included.
};

}  // namespace platform

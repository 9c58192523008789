// The wheel model (docs/wheel-model.md has every formula with its units). Works on our own types only: the
// suspension cast goes through physics::shapeCast, forces through RigidBody.

#include "platform/physics/WheelCollider.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Internal.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {

namespace {

constexpr float kTwoPi = 6.28318530717959f;
/// Below this ground speed slip denominators stop shrinking, m/s (slip stays finite at a standstill).
constexpr float kMinSlipSpeed = 1.0f;
/// Below this contact speed a tyre that can hold the car sticks instead of slipping, m/s.
constexpr float kStickSpeed = 0.5f;
/// Spin integration substeps per physics step.
constexpr int kSpinSubsteps = 4;

float sgn(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

/// A friction curve with its divisions done once per step: the spin substeps read it several times.
struct Curve {
    float xe = 1.0f, invXe = 1.0f, xa = 1.0f, invSpan = 0.0f, ye = 0.0f, dy = 0.0f, ya = 0.0f;

    explicit Curve(const WheelFrictionCurve& c)
        : xe(c.extremumSlip),
          invXe(c.extremumSlip > 0.0f ? 1.0f / c.extremumSlip : 0.0f),
          xa(c.asymptoteSlip),
          invSpan(c.asymptoteSlip > c.extremumSlip ? 1.0f / (c.asymptoteSlip - c.extremumSlip) : 0.0f),
          ye(c.stiffness * c.extremumValue),
          dy(c.stiffness * (c.asymptoteValue - c.extremumValue)),
          ya(c.stiffness * c.asymptoteValue) {}
    /// stiffness · curve(s) for s >= 0.
    float value(float s) const {
        if (s <= xe) {
            const float u = s * invXe;
            return ye * (2.0f * u - u * u);
        }
        if (s < xa) {
            const float u = (s - xe) * invSpan;
            return ye + dy * (3.0f * u * u - 2.0f * u * u * u);
        }
        return ya;
    }
    /// stiffness · curve(s) and its slope d/ds, for s >= 0.
    float value(float s, float& slope) const {
        if (s <= xe) {
            const float u = s * invXe;
            slope = ye * 2.0f * (1.0f - u) * invXe;
            return ye * (2.0f * u - u * u);
        }
        if (s < xa) {
            const float u = (s - xe) * invSpan;
            slope = dy * (6.0f * u - 6.0f * u * u) * invSpan;
            return ye + dy * (3.0f * u * u - 2.0f * u * u * u);
        }
        slope = 0.0f;
        return ya;
    }
};

/// An angle kept in [0, 2π) after a step's turn (a step turns a wheel far less than a whole turn).
float wrapAngle(float a) {
    if (a >= kTwoPi) a -= kTwoPi;
    if (a < 0.0f) a += kTwoPi;
    return (a >= 0.0f && a < kTwoPi) ? a : a - kTwoPi * std::floor(a / kTwoPi);
}

/// Wheels acting on `body`: on its object and descendants without a body of their own, active; scene order.
void collectWheels(const Object& o, const RigidBody& body, std::vector<const WheelCollider*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* rb = o.getComponent<RigidBody>(); rb && rb != &body) return;
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<const WheelCollider*>(c.get())) out.push_back(w);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectWheels(*o.child(i), body, out);
}

/// Solves the 3×3 system a·x = b by Cramer's rule; false when singular.
bool solve3(const double a[3][3], const double b[3], double x[3]) {
    auto det3 = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det3(a);
    if (std::abs(d) < 1e-12) return false;
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = (j == k) ? b[i] : a[i][j];
        x[k] = det3(m) / d;
    }
    return true;
}

}  // namespace

float WheelFrictionCurve::evaluate(float slip) const { return Curve(*this).value(std::abs(slip)); }

RigidBody* WheelCollider::attachedRigidbody() const {
    for (Object* o = &object(); o && o->parent(); o = o->parent())
        if (auto* rb = o->getComponent<RigidBody>()) return rb;
    return nullptr;
}

void WheelCollider::onActiveChanged(bool active) {
    if (!active) {
        m_grounded = false;
        m_hit = WheelHit{};
    }
    if (RigidBody* rb = attachedRigidbody()) rb->recomputeMassProperties();
    physics::detail::structureChanged(scene());
}

float WheelCollider::rpm() const { return m_omega * 60.0f / kTwoPi; }

float WheelCollider::sprungMass() const {
    refreshSprungMass();
    return m_sprungMass;
}

void WheelCollider::refreshSprungMass() const {
    const RigidBody* body = attachedRigidbody();
    if (!body) {
        m_sprungMass = 0.0f;
        return;
    }
    const std::uint64_t rev = body->massRevision();
    if (body == m_sprungBody && rev == m_sprungRevision) return;
    // Minimum-norm split of the mass over the wheels with Σ m_i = M and Σ m_i·(x_i, z_i) = M·(x_cm, z_cm) in
    // the body's ground plane; every wheel of the body gets its share in one go.
    std::vector<const WheelCollider*> wheels;
    collectWheels(body->object(), *body, wheels);
    const Transform& bt = body->transform();
    const Vec3 com = bt.rotation().inverse() * (body->worldCenterOfMass() - bt.position());
    const std::size_t n = wheels.size();
    std::vector<double> xs(n), zs(n), m(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 mount = wheels[i]->transform().transformPoint(wheels[i]->center);
        const Vec3 p = bt.rotation().inverse() * (mount - bt.position());
        xs[i] = p.x;
        zs[i] = p.z;
    }
    const double M = body->mass;
    if (n > 0) {
        // Rows: 1, x, z. Drop rows that the wheel layout cannot satisfy (all wheels on a line).
        double aat[3][3] = {};
        std::vector<std::array<double, 3>> rows(n);
        for (std::size_t i = 0; i < n; ++i) rows[i] = {1.0, xs[i], zs[i]};
        for (std::size_t i = 0; i < n; ++i)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    aat[r][c] += rows[i][static_cast<std::size_t>(r)] * rows[i][static_cast<std::size_t>(c)];
        const double b[3] = {M, M * com.x, M * com.z};
        double lambda[3] = {0, 0, 0};
        if (!solve3(aat, b, lambda)) {
            // Collinear wheels: keep the total only.
            lambda[0] = M / static_cast<double>(n);
            lambda[1] = lambda[2] = 0.0;
        }
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            m[i] = std::max(0.0, lambda[0] + lambda[1] * xs[i] + lambda[2] * zs[i]);
            sum += m[i];
        }
        // A centre of mass outside the wheels gives negative shares: those wheels carry nothing and the rest is
        // scaled to the full mass.
        for (std::size_t i = 0; i < n; ++i) m[i] = sum > 0 ? m[i] * M / sum : M / static_cast<double>(n);
    }
    bool self = false;
    for (std::size_t i = 0; i < n; ++i) {
        wheels[i]->m_sprungMass = static_cast<float>(m[i]);
        wheels[i]->m_sprungRevision = rev;
        wheels[i]->m_sprungBody = body;
        wheels[i]->m_siblings = wheels;
        self = self || wheels[i] == this;
    }
    if (!self) {  // inactive wheel: not part of the split
        m_sprungMass = 0.0f;
        m_sprungRevision = rev;
        m_sprungBody = body;
        m_siblings.clear();
    }
}

float WheelCollider::effectiveForceAppPointDistance() const {
    const float travelAboveBase =
        (1.0f - clamp01(suspensionSpring.targetPosition)) * std::max(0.0f, suspensionDistance) + std::max(0.0f, radius);
    return clampf(forceAppPointDistance, 0.0f, std::min(travelAboveBase, std::max(0.0f, maxForceAppPointDistance)));
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!m_grounded) return false;
    hit = m_hit;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Vec3 up = t.up();
    const Vec3 mount = t.transformPoint(center);
    const float travel = std::max(0.0f, suspensionDistance);
    position = mount - up * (travel - m_compression);
    const Quat steered = Quat::angleAxis(steerAngle, up) * t.rotation();
    rotation = (steered * Quat::angleAxis(m_spinAngle * kRadToDeg, Vec3::right())).normalized();
}

void WheelCollider::simulate(RigidBody& body, const physics::detail::BodyFrame& frame, float h) {
    const Transform& t = transform();
    const float r = std::max(radius, 1e-3f);
    const float D = std::max(0.0f, suspensionDistance);
    const Quat rotation = t.rotation();
    const Vec3 up = rotation * Vec3::up();
    const Vec3 mount = t.transformPoint(center);
    if (steerAngle != m_steerFor) {  // the steer is held for many steps: its sine and cosine are kept
        const float half = steerAngle * kDegToRad * 0.5f;
        m_steerFor = steerAngle;
        m_steerSin = std::sin(half);
        m_steerCos = std::cos(half);
    }
    const Vec3 axis = normalize(up);
    const Quat steered = Quat{axis.x * m_steerSin, axis.y * m_steerSin, axis.z * m_steerSin, m_steerCos} * rotation;
    const Vec3 steeredForward = steered * Vec3::forward();
    const Vec3 g = physics::gravity();
    const float gAbs = length(g);
    const float ms = sprungMass();
    const float inertia = 0.5f * std::max(mass, 1e-3f) * r * r;

    // 1. Cast: a cylinder of the wheel's size from one radius above the mount down over the travel.
    const float lift = r;
    physics::CastFilter filter;
    filter.ignoreBody = &body;
    const auto hit =
        physics::shapeCast(scene(), physics::CastShape::cylinder(r, std::max(width, 0.02f) * 0.5f, steered),
                           mount + up * lift, -up, D + lift, filter);
    const float prevCompression = m_compression;
    const bool wasGrounded = m_grounded;
    if (!hit) {
        m_grounded = false;
        m_held = false;
        m_compression = 0.0f;
        m_hit = WheelHit{};
        // Free spin: motor against damping; the brake stops it.
        float w = m_omega + h * (motorTorque - wheelDampingRate * m_omega) / inertia;
        const float stop = h * std::max(0.0f, brakeTorque) / inertia;
        w = std::abs(w) <= stop ? 0.0f : w - sgn(w) * stop;
        m_omega = w;
        m_spinAngle = wrapAngle(m_spinAngle + m_omega * h);
        return;
    }
    const float centreDrop = hit->distance - lift;  // how far the wheel centre sits below the mount
    const float x = clampf(D - centreDrop, 0.0f, D);
    m_compression = x;
    m_grounded = true;

    // 2. Suspension force along the body's up axis.
    const Vec3 groundVelocity = hit->body ? hit->body->pointVelocity(hit->point) : Vec3{};  // moving ground
    float xDot;
    if (wasGrounded) {
        xDot = (x - prevCompression) / h;
    } else {
        // Landing: the mount's approach speed, not a jump from full extension in one step.
        xDot = -dot(frame.pointVelocity(mount) - groundVelocity, up);
    }
    const float target = clamp01(suspensionSpring.targetPosition) * D;
    const float fz =
        std::max(0.0f, ms * gAbs + suspensionSpring.spring * (x - target) + suspensionSpring.damper * xDot);

    // 3. Contact frame.
    Vec3 n = normalize(hit->normal);
    if (dot(n, up) <= 0.1f) n = up;  // a side-on hit (kerb face) still supports along the suspension
    Vec3 f = normalize(steeredForward - n * dot(steeredForward, n));
    if (length(f) < 0.5f) f = normalize(cross(steered * Vec3::right(), n));
    const Vec3 s = cross(n, f);
    // The contact on the wheel's mid-plane (the cast's own point may wander across the tyre's width).
    const Vec3 contact = mount - up * (D - x) - n * r;
    const float base = (1.0f - clamp01(suspensionSpring.targetPosition)) * D + r;  // mount to the base at rest
    const Vec3 at = mount - up * base + up * effectiveForceAppPointDistance();
    const Vec3 vc = frame.pointVelocity(contact) - groundVelocity;
    const float vx = dot(vc, f);
    const float vy = dot(vc, s);
    const float den = std::max(std::abs(vx), kMinSlipSpeed);
    const float invDen = 1.0f / den;

    // 4. Combined slip: each slip is measured against the slip of its own curve's peak, and the tyre works on
    // the resultant σ = |(σx, σy)|: each curve is evaluated at that combined slip and the force shares it in the
    // direction of the slip. A tyre sliding sideways so has little left to drive or brake with, and a wheel
    // spun up or locked by its torque loses its sideways grip, which is what lets the rear step out.
    const Curve forwardCurve(forwardFriction);
    const Curve sideCurve(sidewaysFriction);
    const float xeX = std::max(forwardFriction.extremumSlip, 1e-3f);
    const float xeY = std::max(sidewaysFriction.extremumSlip, 1e-3f);
    const float invXeX = 1.0f / xeX;
    const float slipY = std::atan(vy * invDen);
    const float sigmaY = slipY / xeY;
    const float sigmaY2 = sigmaY * sigmaY;
    // The forward force (N, along f) at slip ratio sx for this step's sideways slip, and d|F_x|/d(sx) >= 0.
    auto forwardForce = [&](float sx, float& slope) {
        const float sigmaX = sx * invXeX;
        const float sigma2 = sigmaX * sigmaX + sigmaY2;
        if (sigma2 < 1e-12f) {
            forwardCurve.value(0.0f, slope);
            slope *= fz;
            return 0.0f;
        }
        const float sigma = std::sqrt(sigma2);
        const float invSigma = 1.0f / sigma;
        float gSlope = 0.0f;
        const float curve = forwardCurve.value(sigma * xeX, gSlope);
        const float along = sigmaX * invSigma;
        slope =
            std::max(0.0f, fz * (gSlope * along * along + curve * sigmaY2 * invSigma * invSigma * invSigma * invXeX));
        return fz * curve * along;
    };

    // 5. Spin: I·ω̇ = T_motor − F_x·r − b·ω, with the brake and rolling resistance as a torque that stops the
    // wheel but cannot turn it backwards; linearly implicit in the tyre force so stiff tyres stay stable.
    const float fwdPeak = forwardFriction.stiffness * forwardFriction.extremumValue;
    const float stopTorque = std::max(0.0f, brakeTorque) + std::max(0.0f, rollingResistance) * fz * r;
    const float hs = h / static_cast<float>(kSpinSubsteps);
    const float slipPerSpin = r * invDen;  // d(slip ratio)/dω
    float w = m_omega;
    bool held = false;
    for (int i = 0; i < kSpinSubsteps; ++i) {
        float slope = 0.0f;
        const float fx = forwardForce((w * r - vx) * invDen, slope);
        const float invDenom = 1.0f / (inertia + hs * (r * slope * slipPerSpin + wheelDampingRate));
        const float wFree = w + hs * (motorTorque - fx * r - wheelDampingRate * w) * invDenom;
        const float stop = hs * stopTorque * invDenom;
        held = std::abs(wFree) <= stop;
        w = held ? 0.0f : wFree - sgn(wFree) * stop;
    }
    m_omega = w;
    m_spinAngle = wrapAngle(m_spinAngle + m_omega * h);

    // Slips and tyre forces (on the car: +f drives, −s opposes sliding to the right).
    const float slipX = (m_omega * r - vx) * invDen;
    float unusedSlope = 0.0f;
    float fx = forwardForce(slipX, unusedSlope);
    float fy = 0.0f;
    {
        // The sideways share, with the slip ratio weighted (a spun-up wheel gives up its side grip sooner).
        const float sigmaX = slipX * invXeX * std::max(0.0f, slipRatioWeight);
        const float sigma = std::sqrt(sigmaX * sigmaX + sigmaY2);
        if (sigma > 1e-6f) fy = -fz * sideCurve.value(sigma * xeY) * sigmaY / sigma;
    }
    // Friction ellipse: the two forces never exceed one grip budget together, each budget the highest its curve
    // reaches (a curve may rise past its extremum).
    const float sidePeak =
        sidewaysFriction.stiffness * std::max(sidewaysFriction.extremumValue, sidewaysFriction.asymptoteValue);
    if (fz > 0.0f && fwdPeak > 0.0f && sidePeak > 0.0f) {
        const float ex = fx / (fwdPeak * fz);
        const float ey = fy / (sidePeak * fz);
        const float e2 = ex * ex + ey * ey;
        if (e2 > 1.0f) {
            const float k = 1.0f / std::sqrt(e2);
            fx *= k;
            fy *= k;
        }
    }
    // 6. Low speed: a tyre that can hold its share of the car sticks: it cancels the contact's velocity in one
    // step (through the mass the contact feels, turning included) and carries what pushes along the ground: its
    // share of gravity and the slant of its own suspension force (a pitched body leans on its springs). Elsewhere a tyre force never reverses the sliding within one step.
    const float planarSpeed = std::sqrt(vx * vx + vy * vy);
    const bool slow = planarSpeed < kStickSpeed;
    // This wheel's share of the body as the tyre feels it through the contact.
    const float share = body.mass > 0.0f ? ms / body.mass : 0.0f;
    const float massY = frame.effectiveMass(contact, at, s) * share;
    const float massX = frame.effectiveMass(contact, at, f) * share;
    const float holdY = -(massY * vy / h + ms * dot(g, s) + fz * dot(up, s));
    const float capY = massY * std::abs(vy) / h;
    if (slow && std::abs(holdY) <= sidePeak * fz) {
        fy = holdY;
    } else if (std::abs(fy) > capY) {
        fy = sgn(fy) * capY;
    }
    // Only a braked wheel holds the car: rolling resistance alone stops a wheel's spin but not a car on a slope.
    m_held = held && slow && brakeTorque > 0.0f;
    if (m_held) {
        // Free-rolling wheels hold nothing along the ground, so the held ones share the whole body's pull.
        float heldMass = 0.0f;
        for (const WheelCollider* sibling : m_siblings)
            if (sibling->m_grounded && sibling->m_held) heldMass += sibling->m_sprungMass;
        const float pullMass = heldMass > 0.0f ? ms * body.mass / heldMass : ms;
        const float holdX = -(massX * vx / h + pullMass * dot(g, f) + fz * dot(up, f));
        if (std::abs(holdX) <= std::min(fwdPeak * fz, stopTorque / r)) fx = holdX;
    }

    // 7. Apply at the force application point; the ground takes the reaction.
    const Vec3 force = up * fz + f * fx + s * fy;
    body.addForce(force);
    body.addTorque(cross(at - frame.com, force));
    if (hit->body && !hit->body->isKinematic) hit->body->addForceAtPosition(-force, contact);

    m_hit.point = contact;
    m_hit.normal = n;
    m_hit.forwardDir = f;
    m_hit.sidewaysDir = s;
    m_hit.force = fz;
    m_hit.forwardSlip = slipX;
    m_hit.sidewaysSlip = slipY;
    m_hit.collider = hit->collider;
}

}  // namespace platform

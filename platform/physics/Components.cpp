// The physics components' own logic: fields, volumes, mass properties. No simulation library in here.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Internal.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

/// Product of local scales up the parents (rotated non-uniform scales are not supported: axes are kept).
Vec3 lossyScale(const Object& o) {
    Vec3 s = Vec3::one();
    // Stops before the scene root. A scale of (2, 1, 1) under a parent of (3, 1, 1) gives (6, 1,
    // 1).
    for (const Object* p = &o; p && p->parent(); p = p->parent()) s = platform::scale(s, p->transform().localScale);
    return s;
}

using Mat3 = std::array<std::array<float, 3>, 3>;  // [row][col]

// The columns are the turned x, y and z axes, so the matrix takes vectors from the piece's axes to
// the body's, as the R · I · Rᵀ sum in computed() needs.
Mat3 rotationMatrix(const Quat& q) {
    const Vec3 c[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
    Mat3 m{};
    for (int col = 0; col < 3; ++col) {
        m[0][static_cast<std::size_t>(col)] = c[col].x;
        m[1][static_cast<std::size_t>(col)] = c[col].y;
        m[2][static_cast<std::size_t>(col)] = c[col].z;
    }
    return m;
}

/// One collider's contribution in the body frame (origin and axes of the body's object, unscaled).
struct Piece {
    Vec3 centre;    ///< Body frame, m.
    Quat rotation;  ///< Collider axes in the body frame.
    float volume = 0.0f;
    Vec3 unitInertia;  ///< Diagonal about its own centre in its own axes, per kg, m².
};

// Describes one collider as seen from the body. Only the body's position and rotation are undone,
// not its scale, so lengths stay in world metres. Returns false for an unknown shape, a mesh
// without vertices or a volume of zero, and the caller then leaves the piece out.
bool pieceOf(const Collider& c, const Object& bodyObject, Piece& out) {
    const Object& o = c.object();
    const Vec3 s = lossyScale(o);
    const Quat rb = bodyObject.transform().rotation();
    const Vec3 pb = bodyObject.transform().position();
    // With the body at x = 5, unrotated and scaled by 2, a centre offset of x = 1 lands at world x
    // = 7 and becomes 2 here.
    out.centre = rb.inverse() * (o.transform().transformPoint(c.center) - pb);
    out.rotation = rb.inverse() * o.transform().rotation();
    out.volume = c.volume();
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 e = platform::scale(b->size, s);
        // Solid box per kg: each axis takes the squares of the other two edges. Edges 2, 1, 1 give
        // 2/12 about x and 5/12 about y and z.
        out.unitInertia = {(e.y * e.y + e.z * e.z) / 12.0f, (e.x * e.x + e.z * e.z) / 12.0f,
                           (e.x * e.x + e.y * e.y) / 12.0f};
    } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
        // Must pick the radius as SphereCollider::volume does, or the inertia and the mass share
        // would describe different spheres.
        const float r = sp->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        const float i = 0.4f * r * r;
        out.unitInertia = {i, i, i};
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        // Axis, radius and cylinder length follow the same rules as CapsuleCollider::volume;
        // change both together.
        const int axis = std::clamp(cap->direction, 0, 2);
        const float axisScale = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
        const float radialScale =
            axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        const float r = cap->radius * std::abs(radialScale);
        // Length of the straight part: height 2 and radius 0.5 leave 1. A height below twice the
        // radius leaves 0, which makes the shape a sphere.
        const float cyl = std::max(0.0f, cap->height * std::abs(axisScale) - 2.0f * r);
        // Cylinder plus two half-spheres, masses by volume.
        const float vCyl = kPi * r * r * cyl;
        const float vCaps = 4.0f / 3.0f * kPi * r * r * r;
        // The floor keeps the two fractions finite when the radius is zero.
        const float total = std::max(vCyl + vCaps, 1e-12f);
        const float fCyl = vCyl / total;
        const float fCaps = vCaps / total;
        const float along = fCyl * (r * r / 2.0f) + fCaps * (0.4f * r * r);
        // The cap term is a half-sphere moved out to the cylinder's end by the parallel axis
        // theorem. With no cylinder both this and the value along the axis come to 0.4 r², the
        // sphere's.
        const float across = fCyl * (cyl * cyl / 12.0f + r * r / 4.0f) +
                             fCaps * (0.4f * r * r + cyl * cyl / 4.0f + 3.0f * cyl * r / 8.0f);
        out.unitInertia = {across, across, across};
        if (axis == 0) out.unitInertia.x = along;
        if (axis == 1) out.unitInertia.y = along;
        if (axis == 2) out.unitInertia.z = along;
    } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        // The mesh's bounding box in its own axes stands for it.
        if (m->vertices.empty()) return false;
        // Starts inside out, so the first vertex replaces both corners.
        Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
        Vec3 hi = -lo;
        for (const Vec3& v : m->vertices) {
            // Scaled but not rotated: the box lies along the collider's own axes, and out.rotation
            // turns it later.
            const Vec3 p = platform::scale(v, s);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        const Vec3 e = hi - lo;
        // The box centre in scaled units, back to the object's local units for transformPoint.
        const Vec3 mid = (lo + hi) * 0.5f;
        // transformPoint applies the scale again, so it is divided out first. On an axis scaled to
        // zero the points all sit at 0, so 0 is the right middle.
        const Vec3 midLocal{s.x != 0 ? mid.x / s.x : 0, s.y != 0 ? mid.y / s.y : 0, s.z != 0 ? mid.z / s.z : 0};
        out.centre = rb.inverse() * (o.transform().transformPoint(midLocal) - pb);
        out.unitInertia = {(e.y * e.y + e.z * e.z) / 12.0f, (e.x * e.x + e.z * e.z) / 12.0f,
                           (e.x * e.x + e.y * e.y) / 12.0f};
    } else {
        return false;
    }
    // Mass is shared by volume, so a piece without any, such as a perfectly flat mesh, would carry
    // no mass.
    return out.volume > 0.0f;
}

/// Colliders that make up `body`'s shape: on its object and descendants without a body of their own, active,
/// not triggers. Scene order.
void collectColliders(const Object& o, const RigidBody& body, std::vector<const Collider*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    // Another body owns everything from here down; the body being measured passes because the walk
    // starts at its own object.
    if (auto* rb = o.getComponent<RigidBody>(); rb && rb != &body) return;
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && !col->isTrigger) out.push_back(col);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectColliders(*o.child(i), body, out);
}

// Stores each value through the pointer listed for its key. Keys left out keep what their target
// held, and a failure can leave earlier keys already written, so callers hand in pointers to a
// copy.
bool readCurveOrSpring(const Node& n, std::string& e, const char* what,
                       std::initializer_list<std::pair<const char*, float*>> keys) {
    if (!n.isMap()) {
        e = std::string("expected a ") + what + " map";
        return false;
    }
    for (const auto& [k, v] : n.entries) {
        float* target = nullptr;
        for (const auto& [name, ptr] : keys)
            if (k == name) target = ptr;
        if (!target) {
            // The message lists the accepted keys, for example "spring, damper, targetPosition".
            std::string names;
            for (const auto& kv : keys) names += std::string(names.empty() ? "" : ", ") + kv.first;
            e = "unknown key \"" + k + "\" in a " + what + " (" + names + ")";
            return false;
        }
        if (!detail::readFloat(*target, v, e)) {
            // Puts the key in front of the reason, so the message tells which entry of the map is
            // bad.
            e = k + ": " + e;
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Colliders ---------------------------------------------------------------------------------------------

RigidBody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so a body there wins over one further up. The scene
    // root is not searched.
    for (Object* o = &object(); o && o->parent(); o = o->parent())
        if (auto* rb = o->getComponent<RigidBody>()) return rb;
    return nullptr;
}

void Collider::onActiveChanged(bool) {
    // An inactive collider drops out of collectColliders, so the body's centre of mass and inertia
    // change with it.
    if (RigidBody* rb = attachedRigidbody()) rb->recomputeMassProperties();
    // Static scenery has no body to pass the change on, so it is reported here directly.
    physics::detail::structureChanged(scene());
}

float BoxCollider::volume() const {
    const Vec3 e = platform::scale(size, lossyScale(object()));
    // A mirrored object has a negative scale; the absolute value keeps the volume positive.
    return std::abs(e.x * e.y * e.z);
}

float SphereCollider::volume() const {
    const Vec3 s = lossyScale(object());
    // A radius of 0.5 under a scale of (1, 2, 1) gives 1 m, so about 4.19 m³.
    const float r = radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return 4.0f / 3.0f * kPi * r * r * r;
}

float CapsuleCollider::volume() const {
    const Vec3 s = lossyScale(object());
    const int axis = std::clamp(direction, 0, 2);
    const float axisScale = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    const float radialScale = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    // The wider of the two scales across the axis sets the radius. Unscaled defaults give r = 0.5
    // and a cylinder of 1, so about 0.785 + 0.524 = 1.31 m³.
    const float r = radius * std::abs(radialScale);
    const float cyl = std::max(0.0f, height * std::abs(axisScale) - 2.0f * r);
    return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
}

// The volume of the bounding box along the object's axes, not of the hull, to match the box that
// pieceOf uses for inertia. A hollow or slanted mesh therefore takes a larger share of the mass
// than its real volume would.
float MeshCollider::volume() const {
    if (vertices.empty()) return 0.0f;
    const Vec3 s = lossyScale(object());
    Vec3 lo = platform::scale(vertices[0], s), hi = lo;
    for (const Vec3& v : vertices) {
        const Vec3 p = platform::scale(v, s);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 e = hi - lo;
    return std::abs(e.x * e.y * e.z);
}

void MeshCollider::onLoaded() {
    // Bad mesh data is reported once and dropped; the rest of the scene loads.
    if (triangles.size() % 3 != 0) {
        logLine("physics", "MeshCollider on " + object().path() + ": " + std::to_string(triangles.size()) +
                               " triangle indices is not a multiple of 3; the last ones are ignored");
        // Seven indices become six: the whole triangles stay and the leftover goes.
        triangles.resize(triangles.size() - triangles.size() % 3);
    }
    const int n = static_cast<int>(vertices.size());
    // Runs after the trimming, so an index that was cut off cannot condemn the rest. One bad index
    // drops the whole list, while the vertices stay and can still form a hull.
    if (std::any_of(triangles.begin(), triangles.end(), [n](int i) { return i < 0 || i >= n; })) {
        logLine("physics", "MeshCollider on " + object().path() + ": a triangle index is outside the " +
                               std::to_string(n) + " vertices; the triangles are ignored");
        // Emptying the list leads into the next check, so a non-convex mesh also logs that it
        // collides as its hull.
        triangles.clear();
    }
    if (!convex && triangles.empty() && !vertices.empty())
        logLine("physics", "MeshCollider on " + object().path() + ": no triangles; it collides as its convex hull");
}

void BoxCollider::describe(Describer<BoxCollider>& d) {
    describeBase(d);
    d.field("size", &BoxCollider::size);
}
void SphereCollider::describe(Describer<SphereCollider>& d) {
    describeBase(d);
    d.field("radius", &SphereCollider::radius);
}
void CapsuleCollider::describe(Describer<CapsuleCollider>& d) {
    describeBase(d);
    d.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
    d.field("direction", &CapsuleCollider::direction);
}
void MeshCollider::describe(Describer<MeshCollider>& d) {
    describeBase(d);
    d.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
    d.field("convex", &MeshCollider::convex);
}

// ---- Rigid body ----------------------------------------------------------------------------------------------

void RigidBody::setVelocity(const Vec3& v) {
    m_velocity = v;
    // Both velocity setters raise this one flag, so it does not tell which of the two was set.
    m_velocityDirty = true;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    m_angularVelocity = w;
    m_velocityDirty = true;
}

// A set centre wins; otherwise the colliders' centroid is worked out on demand. Both are in the
// object's local units.
Vec3 RigidBody::centerOfMass() const { return m_centerOfMass ? *m_centerOfMass : computed().centroid; }

void RigidBody::setCenterOfMass(const Vec3& local) {
    m_centerOfMass = local;
    // Inertia is measured about the centre of mass in use, so moving the centre makes the cached
    // tensor stale too.
    recomputeMassProperties();
}

void RigidBody::resetCenterOfMass() {
    m_centerOfMass.reset();
    recomputeMassProperties();
}

// The full transform puts the scale back in, which is why computed() stores the centroid with the
// scale divided out.
Vec3 RigidBody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass()); }

Vec3 RigidBody::inertiaTensor() const { return m_inertiaTensor ? *m_inertiaTensor : computed().inertia; }

void RigidBody::setInertiaTensor(const Vec3& diagonal) {
    m_inertiaTensor = diagonal;
    recomputeMassProperties();
}

void RigidBody::resetInertiaTensor() {
    m_inertiaTensor.reset();
    recomputeMassProperties();
}

// Only marks the cache stale; the work waits until computed() is next asked, so several changes in
// a row cost one calculation. The higher revision tells holders of an older number that their copy
// is out of date.
void RigidBody::recomputeMassProperties() {
    m_computedValid = false;
    ++m_revision;
    physics::detail::structureChanged(scene());
}

// The mass is a plain public field, so a write to it notifies nobody; it is compared here instead.
// After a change from 10 to 20 the first call raises the revision by one, and the next call
// returns the same number.
std::uint64_t RigidBody::massRevision() const {
    if (mass != m_computedForMass) {
        m_computedForMass = mass;
        m_computedValid = false;
        ++m_revision;
    }
    return m_revision;
}

void RigidBody::addForce(const Vec3& force) { m_force += force; }

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    m_force += force;
    // The lever arm runs from the centre of mass at the time of the call. A force of 10 along y
    // applied 2 m out along x adds a torque of 20 about z; one through the centre adds none.
    m_torque += cross(worldPoint - worldCenterOfMass(), force);
}

void RigidBody::addTorque(const Vec3& torque) { m_torque += torque; }

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
    // m_velocity is the speed of the centre of mass; the spin adds to it with distance. Turning at
    // 3 rad/s about y, a point 2 m out along x gains 6 m/s along -z.
    return m_velocity + cross(m_angularVelocity, worldPoint - worldCenterOfMass());
}

void RigidBody::onActiveChanged(bool) { recomputeMassProperties(); }

// Returns the cached centroid and inertia, or rebuilds them: collect the colliders, turn each into
// a piece, average the centres by volume, then sum the inertias about the centre of mass in use.
// The order matters, because the last step needs the total volume and the centroid of all pieces.
const RigidBody::MassProperties& RigidBody::computed() const {
    // Called for its side effect: it clears m_computedValid if the mass was changed, so it has to
    // come before the test.
    massRevision();
    if (m_computedValid) return m_computed;
    m_computedValid = true;
    std::vector<const Collider*> colliders;
    collectColliders(object(), *this, colliders);
    std::vector<Piece> pieces;
    float totalVolume = 0.0f;
    for (const Collider* c : colliders) {
        Piece p;
        if (!pieceOf(*c, object(), p)) continue;
        pieces.push_back(p);
        totalVolume += p.volume;
    }
    const Vec3 bodyScale = lossyScale(object());
    // Pieces are in metres but the centroid is handed out in local units: with a body scale of 2,
    // a centroid 1 m out is stored as 0.5. A zero scale gives 0 instead of a division by zero.
    auto toLocal = [&](const Vec3& b) {
        return Vec3{bodyScale.x != 0 ? b.x / bodyScale.x : 0, bodyScale.y != 0 ? b.y / bodyScale.y : 0,
                    bodyScale.z != 0 ? b.z / bodyScale.z : 0};
    };
    if (pieces.empty() || totalVolume <= 0.0f) {
        // No shape: a solid sphere of 0.5 m stands in for the inertia.
        m_computed.centroid = Vec3{};
        // The 0.25 is the radius squared, so a mass of 10 gives 1 kg·m² about each axis.
        const float i = 0.4f * mass * 0.25f;
        m_computed.inertia = {i, i, i};
        return m_computed;
    }
    Vec3 centroid;
    // Weighting by volume treats the body as having one density: volumes 1 and 3 at x = 0 and x =
    // 4 balance at x = 3.
    for (const Piece& p : pieces) centroid += p.centre * (p.volume / totalVolume);
    m_computed.centroid = toLocal(centroid);
    // Inertia about the centre of mass that is in use (the set one, if any), in the body's axes.
    const Vec3 com = m_centerOfMass ? platform::scale(*m_centerOfMass, bodyScale) : centroid;
    Mat3 total{};
    for (const Piece& p : pieces) {
        // The shares add up to the body's mass, however many colliders it has. The unit inertias
        // are per kg, so they scale by this.
        const float m = mass * p.volume / totalVolume;
        const Mat3 r = rotationMatrix(p.rotation);
        const float diag[3] = {p.unitInertia.x * m, p.unitInertia.y * m, p.unitInertia.z * m};
        const Vec3 d = p.centre - com;
        const float dv[3] = {d.x, d.y, d.z};
        const float dd = dot(d, d);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                float rir = 0.0f;  // (R · I · Rᵀ)[i][j]
                for (std::size_t k = 0; k < 3; ++k) rir += r[i][k] * diag[k] * r[j][k];
                // Parallel axis theorem: a 2 kg piece 3 m out along x adds 2 · 9 = 18 about y and
                // z and nothing about x.
                total[i][j] += rir + m * ((i == j ? dd : 0.0f) - dv[i] * dv[j]);
            }
    }
    // Only the diagonal is kept, so the result is exact when the body's axes are its principal
    // axes, as in a symmetric layout. The floor keeps each value above zero, so it can be divided
    // by.
    m_computed.inertia = {std::max(total[0][0], 1e-6f), std::max(total[1][1], 1e-6f), std::max(total[2][2], 1e-6f)};
    return m_computed;
}

void RigidBody::describe(Describer<RigidBody>& d) {
    d.field("mass", &RigidBody::mass).field("drag", &RigidBody::drag).field("angularDrag", &RigidBody::angularDrag);
    d.field("airDrag", &RigidBody::airDrag);
    d.field("useGravity", &RigidBody::useGravity).field("isKinematic", &RigidBody::isKinematic);
    // These fill the optionals that centerOfMass() and inertiaTensor() look at first; while unset,
    // the values from the colliders apply.
    d.field("centerOfMass", &RigidBody::m_centerOfMass).field("inertiaTensor", &RigidBody::m_inertiaTensor);
}

// ---- Wheel collider fields -----------------------------------------------------------------------------------

bool FieldTraits<JointSpring>::read(JointSpring& v, const Node& n, FieldReader&, std::string& e) {
    // Works on a copy that starts from the current values: omitted keys keep them, and v stays
    // untouched if a key or a range check fails.
    JointSpring s = v;
    if (!readCurveOrSpring(n, e, "spring",
                           {{"spring", &s.spring}, {"damper", &s.damper}, {"targetPosition", &s.targetPosition}}))
        return false;
    if (s.spring < 0 || s.damper < 0) {
        e = "spring and damper must be >= 0";
        return false;
    }
    // Both ends are allowed; the value is a fraction, not a length.
    if (s.targetPosition < 0 || s.targetPosition > 1) {
        e = "targetPosition must be within 0..1";
        return false;
    }
    v = s;
    return true;
}

bool FieldTraits<WheelFrictionCurve>::read(WheelFrictionCurve& v, const Node& n, FieldReader&, std::string& e) {
    // Copied for the same reason as the spring. The checks also need the finished curve, since a
    // file may give only one of the two slips and the other then comes from v.
    WheelFrictionCurve c = v;
    if (!readCurveOrSpring(n, e, "friction curve",
                           {{"extremumSlip", &c.extremumSlip},
                            {"extremumValue", &c.extremumValue},
                            {"asymptoteSlip", &c.asymptoteSlip},
                            {"asymptoteValue", &c.asymptoteValue},
                            {"stiffness", &c.stiffness}}))
        return false;
    // Written as negated comparisons so that a NaN fails too. Equal slips, such as 0.4 and 0.4,
    // are refused because the curve needs a stretch between its two points.
    if (!(c.extremumSlip > 0) || !(c.asymptoteSlip > c.extremumSlip)) {
        e = "a friction curve needs 0 < extremumSlip < asymptoteSlip";
        return false;
    }
    // Zero is accepted, so a curve may give no grip at all.
    if (c.extremumValue < 0 || c.asymptoteValue < 0 || c.stiffness < 0) {
        e = "friction curve values and stiffness must be >= 0";
        return false;
    }
    v = c;
    return true;
}

void WheelCollider::describe(Describer<WheelCollider>& d) {
    d.field("mass", &WheelCollider::mass).field("radius", &WheelCollider::radius).field("width", &WheelCollider::width);
    d.field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    d.field("suspensionDistance", &WheelCollider::suspensionDistance);
    d.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance).field("center", &WheelCollider::center);
    d.field("maxForceAppPointDistance", &WheelCollider::maxForceAppPointDistance);
    d.field("suspensionSpring", &WheelCollider::suspensionSpring);
    d.field("forwardFriction", &WheelCollider::forwardFriction);
    d.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    d.field("rollingResistance", &WheelCollider::rollingResistance);
    d.field("slipRatioWeight", &WheelCollider::slipRatioWeight).range(0, 100);
    d.field("motorTorque", &WheelCollider::motorTorque).field("brakeTorque", &WheelCollider::brakeTorque);
    d.field("steerAngle", &WheelCollider::steerAngle);
}

// Gives each concrete component class its name in the registry. Collider is left out because its
// volume() is pure virtual and it cannot be created by itself.
void registerPhysics() {
    Registry& r = Registry::instance();
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<WheelCollider>("WheelCollider");
}

}  // namespace platform

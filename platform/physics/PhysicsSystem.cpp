// The physics world on Bullet. The only file that sees the library: components keep their state in our own
// types (RigidBody mirrors its velocity and collects forces) and this file moves it to and from the library.

#include "platform/physics/PhysicsSystem.hpp"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Internal.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"

namespace platform {
namespace physics::detail {

namespace {

// Mirrors the active colliders and bodies of a scene into a Bullet world, advances that world step
// by step and answers ray and shape casts against it. World::step carries the data round: it
// rebuilds if something structural changed, pushes object poses and velocities in, runs the
// wheels, applies the collected forces, simulates, writes the results back and then turns changes
// in the touching pairs into events. An Entry ties one library object to its components, and the
// library object's user pointer leads contacts and casts back to it. PhysicsSystem owns the
// worlds, while the map behind worlds() lets structureChanged and the free cast functions find
// them by scene.
constexpr float kGravity = -9.81f;
/// A pair keeps touching while a point stays this close, m (a resting contact flickers around 0).
constexpr float kKeepTouchingDistance = 0.01f;
/// Thinnest shapes are swept against tunnelling above this fraction of their size per step.
constexpr float kCcdFraction = 0.5f;

// Filter groups: dynamic bodies meet everything; kinematic bodies meet dynamic bodies and triggers; static
// scenery meets dynamic bodies; triggers meet bodies only.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 8;
// Bullet pairs two objects only when the mask of each holds the group of the other, so a change to
// one mask needs its counterpart changed too. Kinematic against static: the kinematic mask is 1 |
// 8 = 9, and 9 & 2 = 0, so no pair is made.
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// The casts are needed because btScalar becomes double when the library is built for double
// precision.
Vec3 ours(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
Quat ours(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// Multiplies the local scales from the object upwards and stops before an object without a parent,
// whose own scale is not counted. A local scale of 2 below a parent of 3 gives 6 on that axis.
// Rotations between the levels are ignored, so skew from a turned child under an uneven scale is
// not represented.
Vec3 lossyScale(const Object& o) {
    Vec3 s = Vec3::one();
    for (const Object* p = &o; p && p->parent(); p = p->parent()) s = platform::scale(s, p->transform().localScale);
    return s;
}

// Returns a separate list of pointers, so the dispatch loop does not walk the object's own
// component list while handlers run.
std::vector<Behaviour*> behavioursOn(Object& o) {
    std::vector<Behaviour*> out;
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    return out;
}

// Tested just before each call, so a handler that deactivates an object also stops the events
// still to come for it in the same step.
bool callable(const Behaviour* b) { return b->started() && b->object().activeInHierarchy(); }

}  // namespace

// Built on first use, so it does not depend on the start-up order of other files. The pointers do
// not own: whoever destroys a World must erase its entry here first.
std::map<const Scene*, World*>& worlds() {
    static std::map<const Scene*, World*> w;
    return w;
}

/// One collision object of the world: a rigid body (all its colliders in one compound), a static collider or a
/// trigger.
struct Entry {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    RigidBody* body = nullptr;         ///< Kind::Body: the component; Trigger: the body it rides on, if any.
    Object* owner = nullptr;           ///< The object whose pose this entry follows.
    std::vector<Collider*> colliders;  ///< Body: one per compound child; else the one collider.
    std::vector<WheelCollider*> wheels;
    // The library keeps raw pointers to the shape, its children and the mesh data, so the entry
    // owns them all and they live as long as the object that uses them.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
    // The mesh arrays point straight into these buffers. Growing the outer vector moves the inner
    // ones without moving their heap storage, but changing an inner vector after its shape is
    // built would leave the library with stale pointers.
    std::vector<std::vector<btScalar>> meshVertices;
    std::vector<std::vector<int>> meshIndices;
    Vec3 comInBody;     ///< Body: centre of mass in the body frame (object origin and axes, unscaled), m.
    Vec3 lastPosition;  ///< Object pose written or seen at the last step (teleport detection).
    Quat lastRotation;
    Vec3 lastScale;
    // This and the settings below are the component's values at build time. They are baked into
    // the library body, so needsRebuild compares them with the component to notice a change.
    std::uint64_t massRevision = 0;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.0f, angularDrag = 0.0f, mass = 0.0f;
    Vec3 preVelocity, preAngularVelocity;  ///< Before the step (impact speeds of contacts).
    // World centre of mass before the step, the point about which preAngularVelocity turns.
    Vec3 preCom;

    // For a body the index is the compound child, which matches `colliders` because addBody fills
    // both together. For scenery the index may be a triangle number, so it is ignored: triangle 57
    // of a static mesh still gives the one collider. A negative or too large index falls back to
    // the first collider, and a body without colliders gives null.
    Collider* colliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (kind == Kind::Body && index >= 0 && static_cast<std::size_t>(index) < colliders.size())
            return colliders[static_cast<std::size_t>(index)];
        return colliders.front();
    }
    // Velocity of the material point at p before the solver ran: v + ω × (p − com). Turning at (0,
    // 2, 0) rad/s, a point 1 m along x from the centre adds (0, 0, −2) m/s. Statics and triggers
    // count as at rest.
    Vec3 preVelocityAt(const Vec3& p) const {
        return kind == Kind::Body ? preVelocity + cross(preAngularVelocity, p - preCom) : Vec3{};
    }
};

// The library-side copy of one scene. Entries are not patched when the structure changes but all
// made anew by rebuild(); m_pairs and m_logged survive that, so a rebuild neither repeats the
// begin events of pairs that go on touching nor logs the same fault again. The scene is held by
// reference and must outlive the world.
class World {
public:
    explicit World(Scene& scene)
        : m_scene(scene), m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config) {
        m_world.setGravity(btVector3(0, kGravity, 0));
        // Lets the library skip the bounds of inactive objects at every step, which is what
        // addLone counts on for scenery. In return, code that moves such an object has to call
        // updateSingleAabb itself.
        m_world.setForceUpdateAllAabbs(false);
        rebuild();
    }
    // The objects leave the library world here, while both they and the world still exist; the
    // entries are destroyed before m_world.
    ~World() { clear(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Sets a flag only: many changes between two steps cost one rebuild, and a handler that causes
    // one during dispatchEvents does not pull the entries away under the running step.
    void markDirty() { m_dirty = true; }
    void step(float h);

    std::optional<RaycastHit> rayCast(const Vec3& origin, const Vec3& dir, float maxDistance, const CastFilter& f);
    std::optional<RaycastHit> shapeCast(const CastShape& shape, const Vec3& origin, const Vec3& dir, float maxDistance,
                                        const CastFilter& f);

private:
    // What an event reports about a touching pair. It is stored with the pair because the end
    // event is sent when there is no contact left to measure, and so carries the values of the
    // last step in which the pair touched.
    struct PairState {
        bool trigger = false;
        Vec3 point;
        Vec3 normalOnFirst;  ///< Contact normal pointing towards the first collider of the key.
        Vec3 relVelFirst;    ///< Second's velocity relative to the first, m/s.
    };
    using PairKey = std::pair<Collider*, Collider*>;
    /// Touching pairs sorted by key (vectors reused from step to step: no allocation in a steady state).
    using PairList = std::vector<std::pair<PairKey, PairState>>;
    // One begin or end, with its own copy of the key and state, so it stays valid when the pair
    // lists are swapped and reused.
    struct Event {
        int first, second;  // scene order of the two colliders
        bool begin;
        PairKey key;
        PairState state;
    };
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise. This order only serves the lookup; events are sorted by scene order instead,
    // since addresses differ from run to run.
    static bool keyLess(const PairKey& a, const PairKey& b) {
        const std::less<const void*> less;
        return a.first != b.first ? less(a.first, b.first) : less(a.second, b.second);
    }
    // Binary search, so the list must already be sorted by keyLess. The returned pointer holds
    // only until the list changes.
    static const PairState* findPair(const PairList& list, const PairKey& k) {
        auto it = std::lower_bound(list.begin(), list.end(), k,
                                   [](const auto& entry, const PairKey& key) { return keyLess(entry.first, key); });
        return it != list.end() && it->first == k ? &it->second : nullptr;
    }

    void clear();
    void rebuild();
    /// A scene fault is reported once per world, not at every rebuild.
    void logOnce(const std::string& line) {
        if (m_logged.insert(line).second) logLine("physics", line);
    }
    void addBody(RigidBody& rb);
    void addLone(Collider& c, bool trigger);
    std::unique_ptr<btCollisionShape> makeShape(Collider& c, const Vec3& scale, const Vec3& offset, Entry& e,
                                                bool allowMesh);
    /// Compares the watched poses with the last step's; collects the scenery to move. True if one was rescaled.
    bool scanWatches();
    bool needsRebuild();
    void syncFromObjects(float h);
    void moveScenery(Entry& e);
    void applyForces();
    void readBack();
    void collectContacts();
    void dispatchEvents();
    bool passes(const btCollisionObject* o, const CastFilter& f) const;
    RaycastHit toHit(const btCollisionObject* o, int childIndex, const btVector3& point, const btVector3& normal,
                     float distance) const;

    Scene& m_scene;
    // The library world keeps pointers to this and the next three members, so they stand before
    // it: members are built in declaration order and destroyed in reverse.
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    /// An object whose local pose places a static collider or trigger (the collider's object and its parents),
    /// with the pose seen at the last step: scenery is only looked at again when one of these changed.
    struct Watch {
        const Object* object = nullptr;
        Vec3 position, scale;
        Quat rotation;
        std::vector<Entry*> dependents;  ///< Entries placed by this object.
    };

    // Held by pointer so that an Entry keeps its address when the vector grows: the library's user
    // pointers, m_bodies, the watches and m_moved all refer to it.
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<Entry*> m_bodies;  ///< The Body entries of m_entries.
    std::vector<Watch> m_watches;
    std::vector<Entry*> m_moved;                       ///< Scratch: scenery entries to move this step.
    std::unordered_map<const Collider*, int> m_order;  ///< Scene order of every collider in the world.
    PairList m_pairs;                                  ///< Touching at the end of the last step.
    PairList m_now;                                    ///< Scratch: touching in this step.
    std::vector<Event> m_events;
    std::set<std::string> m_logged;
    std::vector<btCollisionObject*> m_castCandidates;  ///< Scratch of shapeCast (kept to avoid allocations).
    bool m_dirty = false;
};

// Takes each object out of the library world before its entry frees it. Rigid bodies need
// removeRigidBody, which also drops them from the world's own list of moving bodies. m_pairs is
// left alone so that rebuild can carry the touching pairs over.
void World::clear() {
    for (auto& e : m_entries) {
        if (auto* rb = btRigidBody::upcast(e->object.get())) m_world.removeRigidBody(rb);
        else m_world.removeCollisionObject(e->object.get());
    }
    m_entries.clear();
    m_bodies.clear();
    m_watches.clear();
    m_moved.clear();
    m_order.clear();
}

// Two walks over the active objects. The first numbers the colliders and builds the bodies, each
// gathering its own solid colliders; the second adds what stands alone, namely triggers and
// colliders without a body. Body velocities survive because addBody reads them back from the
// component.
void World::rebuild() {
    clear();
    m_dirty = false;
    int order = 0;
    // Scene order: bodies, then lone colliders, as they are met depth first.
    m_scene.forEach([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (auto* col = dynamic_cast<Collider*>(c.get())) m_order[col] = order++;
            if (auto* rb = dynamic_cast<RigidBody*>(c.get())) addBody(*rb);
            if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && !w->attachedRigidbody())
                logOnce("WheelCollider on " + o.path() +
                        ": no RigidBody on its object or a parent; the wheel does nothing");
        }
    });
    m_scene.forEach([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* col = dynamic_cast<Collider*>(c.get())) {
                // A trigger gets an object of its own even on a body, since the flag that switches
                // off contact response applies to a whole library object and not to one child of a
                // compound.
                if (col->isTrigger) addLone(*col, true);
                else if (!col->attachedRigidbody()) addLone(*col, false);
            }
    });
    std::unordered_map<const Object*, std::size_t> watchIndex;
    for (auto& e : m_entries) {
        if (e->kind == Entry::Kind::Body) {
            m_bodies.push_back(e.get());
            continue;
        }
        // The walk ends before an object without a parent, as in lossyScale. An ancestor shared by
        // several colliders gets one watch: two crates under one group make three watches, and the
        // group's lists both crates. The index stored for a new object is the list's size just
        // before the push, hence its position.
        for (const Object* o = e->owner; o && o->parent(); o = o->parent()) {
            auto [it, fresh] = watchIndex.try_emplace(o, m_watches.size());
            if (fresh) {
                const Transform& t = o->transform();
                m_watches.push_back({o, t.localPosition, t.localScale, t.localRotation, {}});
            }
            m_watches[it->second].dependents.push_back(e.get());
        }
    }
    // Pairs whose colliders left the world end without an event.
    std::erase_if(m_pairs,
                  [&](const auto& kv) { return !m_order.count(kv.first.first) || !m_order.count(kv.first.second); });
}

// Returns null when there is nothing to build, and the callers then skip the collider. Only meshes
// use the offset: their vertices are shifted back by the scaled centre while the pose is placed at
// that centre, so the two cancel. With scale 2, centre x = 1 and vertex x = 3, the vertex is baked
// at 6 − 2 = 4 and placed at 2 + 4 = 6, just where the object's scale puts it.
std::unique_ptr<btCollisionShape> World::makeShape(Collider& c, const Vec3& s, const Vec3& offset, Entry& e,
                                                   bool allowMesh) {
    // Written as v > 0 so that NaN is replaced as well as zero and negative values. For a box it
    // sees the half extent, so a size of 0 becomes a slab 0.02 m thick.
    auto positive = [&](float v, const char* what) {
        if (v > 0.0f) return v;
        logOnce(std::string(c.typeName()) + " on " + c.object().path() + ": " + what + " must be > 0; 0.01 is used");
        return 0.01f;
    };
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        // A mirrored object has a negative scale, so the absolute value is taken before the size
        // test.
        const Vec3 half = platform::scale(b->size, s) * 0.5f;
        return std::make_unique<btBoxShape>(btVector3(positive(std::abs(half.x), "size"),
                                                      positive(std::abs(half.y), "size"),
                                                      positive(std::abs(half.z), "size")));
    }
    if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        return std::make_unique<btSphereShape>(positive(sp->radius * k, "radius"));
    }
    if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        const int axis = std::clamp(cap->direction, 0, 2);
        const float axisScale = std::abs(axis == 0 ? s.x : (axis == 1 ? s.y : s.z));
        const float radial =
            std::abs(axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y)));
        const float r = positive(cap->radius * radial, "radius");
        // The component's height spans the whole capsule, while the library wants only the
        // straight part between the caps: height 2 with radius 0.5 leaves 1. A height below two
        // radii gives 0, which is a plain sphere.
        const float cyl = std::max(0.0f, cap->height * axisScale - 2.0f * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        if (m->vertices.empty()) {
            logOnce("MeshCollider on " + c.object().path() + ": no vertices; it is left out");
            return nullptr;
        }
        if (!m->convex && !m->triangles.empty() && allowMesh) {
            std::vector<btScalar> verts;
            for (const Vec3& v : m->vertices) {
                const Vec3 p = platform::scale(v, s) - offset;
                verts.insert(verts.end(), {p.x, p.y, p.z});
            }
            e.meshVertices.push_back(std::move(verts));
            e.meshIndices.push_back(m->triangles);
            // The data pointers come from the entry's stored copies and not from the local vector,
            // because the library reads vertices and indices in place for as long as the shape
            // lives.
            auto& vv = e.meshVertices.back();
            auto& ii = e.meshIndices.back();
            auto array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(ii.size() / 3), ii.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(vv.size() / 3), vv.data(), static_cast<int>(3 * sizeof(btScalar)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            e.meshArrays.push_back(std::move(array));
            return shape;
        }
        if (!m->convex && !m->triangles.empty())
            logOnce("MeshCollider on " + c.object().path() +
                    ": a triangle mesh cannot move with a rigid body or be a trigger; its convex hull is used");
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off updating the bounds after every point; recalcLocalAabb does it once
        // when all points are in.
        for (const Vec3& v : m->vertices) hull->addPoint(bt(platform::scale(v, s) - offset), false);
        hull->recalcLocalAabb();
        // The library adds this margin outside the hull's points, so contacts begin about 1 cm off
        // the surface instead of at its larger default.
        hull->setMargin(0.01f);
        return hull;
    }
    return nullptr;
}

// Builds one compound around the centre of mass, because the origin of a Bullet body is its centre
// of mass while the object's origin can be elsewhere. Flags, velocities and swept-motion settings
// are put on the body before it joins the world, and the entry is handed to m_entries last.
void World::addBody(RigidBody& rb) {
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Kind::Body;
    e->body = &rb;
    e->owner = &rb.object();
    e->kinematic = rb.isKinematic;
    e->useGravity = rb.useGravity;
    e->drag = rb.drag;
    e->angularDrag = rb.angularDrag;
    e->mass = rb.mass;
    e->massRevision = rb.massRevision();
    const Transform& bt0 = rb.transform();
    const Vec3 pos = bt0.position();
    const Quat rot = bt0.rotation();
    const Vec3 bodyScale = lossyScale(rb.object());
    // Steps move bodies 50 times a second: drawing shows them between their last two states (see Transform).
    rb.transform().setInterpolated(true);
    // World centre of mass is pos + rot * comInBody; syncFromObjects uses this form and readBack
    // its inverse, so the three must change together.
    e->comInBody = platform::scale(rb.centerOfMass(), bodyScale);

    auto compound = std::make_unique<btCompoundShape>();
    float thinnest = std::numeric_limits<float>::max();
    // Colliders of this body: its object and descendants without their own body, active, not triggers.
    std::vector<Collider*> cols;
    struct Walk {
        // An inactive object, or one that carries another RigidBody, ends the walk for its whole
        // branch; the nested body collects that branch in its own addBody.
        static void run(Object& o, RigidBody& body, std::vector<Collider*>& out, std::vector<WheelCollider*>& wheels) {
            if (!o.activeInHierarchy()) return;
            if (auto* other = o.getComponent<RigidBody>(); other && other != &body) return;
            for (const auto& c : o.components()) {
                if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isTrigger) out.push_back(col);
                if (auto* w = dynamic_cast<WheelCollider*>(c.get())) wheels.push_back(w);
            }
            for (std::size_t i = 0; i < o.childCount(); ++i) run(*o.child(i), body, out, wheels);
        }
    };
    Walk::run(rb.object(), rb, cols, e->wheels);
    for (Collider* c : cols) {
        const Object& co = c->object();
        const Vec3 s = lossyScale(co);
        // Brings the collider's centre into the body's axes, still measured from the object's
        // origin; the centre of mass is subtracted when the child is added. Body at (10, 0, 0)
        // unrotated, collider centre at (10, 1, 0), centre of mass (0, 0.3, 0): the child sits at
        // (0, 0.7, 0).
        const Vec3 centre = rot.inverse() * (co.transform().transformPoint(c->center) - pos);
        const Quat relRot = (rot.inverse() * co.transform().rotation()).normalized();
        // Meshes bake their vertices relative to the collider's centre.
        auto shape = makeShape(*c, s, platform::scale(c->center, s), *e, false);
        // Skipping before both the child and the collider are stored keeps their indices equal,
        // which colliderAt depends on.
        if (!shape) continue;
        btVector3 lo, hi;
        // Measured in the shape's own axes, so turning the collider does not change its thinnest
        // extent.
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        thinnest =
            std::min({thinnest, static_cast<float>(ext.x()), static_cast<float>(ext.y()), static_cast<float>(ext.z())});
        compound->addChildShape(btTransform(bt(relRot), bt(centre - e->comInBody)), shape.get());
        e->childShapes.push_back(std::move(shape));
        e->colliders.push_back(c);
    }
    if (e->colliders.empty()) {
        // A body without colliders still moves (and carries wheels); it touches nothing.
        e->childShapes.push_back(std::make_unique<btEmptyShape>());
        compound->addChildShape(btTransform::getIdentity(), e->childShapes.back().get());
    }

    // Mass 0 means immovable to the library. That is wanted for kinematic bodies, while the small
    // floor keeps a dynamic body with mass 0 from freezing in place.
    const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    // The inertia comes from the component, not from the compound. It is a diagonal along the
    // body's axes, which fits because the children are placed in those same axes.
    const Vec3 inertia = rb.inertiaTensor();
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(),
                                                rb.isKinematic ? btVector3(0, 0, 0) : bt(inertia));
    ci.m_startWorldTransform = btTransform(bt(rot), bt(pos + rot * e->comInBody));
    // The library reads damping as the share of velocity lost per second, hence the range 0 to 1:
    // a drag of 0.1 leaves 0.9 of the speed after one second.
    ci.m_linearDamping = clampf(rb.drag, 0.0f, 1.0f);
    ci.m_angularDamping = clampf(rb.angularDrag, 0.0f, 1.0f);
    // Friction and restitution belong to the whole library object, so the first collider's values
    // stand for all colliders of the body.
    ci.m_friction = e->colliders.empty() ? 0.5f : e->colliders.front()->friction;
    ci.m_restitution = e->colliders.empty() ? 0.0f : e->colliders.front()->bounciness;
    auto body = std::make_unique<btRigidBody>(ci);
    body->setUserPointer(e.get());
    // The body never falls asleep, so new forces, velocities and wheel loads act without having to
    // wake it, and its bounds are refreshed at every step.
    body->setActivationState(DISABLE_DEACTIVATION);
    // Has to be set before addRigidBody, which otherwise gives a dynamic body the gravity of the
    // world.
    if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.isKinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (thinnest < std::numeric_limits<float>::max()) {
        // Motion per step above the threshold is swept with a small inner sphere. For a plate 0.2
        // m thick the threshold is 0.1 m and the sphere's radius 0.08 m, so with steps of 0.02 s
        // sweeping starts above 5 m/s.
        body->setCcdMotionThreshold(thinnest * kCcdFraction);
        body->setCcdSweptSphereRadius(thinnest * 0.4f);
    }
    // Carries the motion over a rebuild, and also takes in a velocity that was set on the
    // component before this body existed.
    body->setLinearVelocity(bt(rb.velocity()));
    body->setAngularVelocity(bt(rb.angularVelocity()));
    rb.m_velocityDirty = false;
    btRigidBody* raw = body.get();
    e->shape = std::move(compound);
    e->object = std::move(body);
    // The pose just used is recorded so that the next syncFromObjects does not take it for a
    // teleport.
    e->lastPosition = pos;
    e->lastRotation = rot;
    e->lastScale = bodyScale;
    if (rb.isKinematic) m_world.addRigidBody(raw, kGroupKinematic, kMaskKinematic);
    else m_world.addRigidBody(raw, kGroupDynamic, kMaskDynamic);
    if (!rb.useGravity) raw->setGravity(btVector3(0, 0, 0));
    m_entries.push_back(std::move(e));
}

// Makes a plain collision object, not a rigid body, which is why clear() has to tell the two
// apart. A trigger records the body it rides on, so that collectContacts can drop its overlap with
// that body; a static collider has none.
void World::addLone(Collider& c, bool trigger) {
    auto e = std::make_unique<Entry>();
    e->kind = trigger ? Entry::Kind::Trigger : Entry::Kind::Static;
    e->owner = &c.object();
    e->body = c.attachedRigidbody();
    const Transform& t = c.object().transform();
    const Vec3 s = lossyScale(c.object());
    auto shape = makeShape(c, s, platform::scale(c.center, s), *e, !trigger);
    if (!shape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape.get());
    obj->setWorldTransform(btTransform(bt(t.rotation()), bt(t.transformPoint(c.center))));
    obj->setFriction(c.friction);
    obj->setRestitution(c.bounciness);
    obj->setUserPointer(e.get());
    // Overlaps are still found and reported, but the solver pushes nothing apart.
    if (trigger) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    e->colliders.push_back(&c);
    e->lastPosition = t.position();
    e->lastRotation = t.rotation();
    e->lastScale = s;
    btCollisionObject* raw = obj.get();
    e->shape = std::move(shape);
    e->object = std::move(obj);
    if (trigger) m_world.addCollisionObject(raw, kGroupTrigger, kMaskTrigger);
    else m_world.addCollisionObject(raw, kGroupStatic, kMaskStatic);
    // Not active: the world then leaves its bounds alone at every step; syncFromObjects updates them on a move.
    raw->setActivationState(ISLAND_SLEEPING);
    m_world.updateSingleAabb(raw);
    m_entries.push_back(std::move(e));
}

// Compares exactly, without a tolerance, and stores the new pose at once, so a change is reported
// a single time. An entry whose object and parent both moved is listed once in m_moved.
bool World::scanWatches() {
    m_moved.clear();
    bool rescaled = false;
    for (Watch& w : m_watches) {
        const Transform& t = w.object->transform();
        const bool moved = t.localPosition != w.position || t.localRotation != w.rotation;
        const bool scaled = t.localScale != w.scale;
        if (!moved && !scaled) continue;
        rescaled = rescaled || scaled;
        w.position = t.localPosition;
        w.rotation = t.localRotation;
        w.scale = t.localScale;
        for (Entry* e : w.dependents)
            if (std::find(m_moved.begin(), m_moved.end(), e) == m_moved.end()) m_moved.push_back(e);
    }
    return rescaled;
}

// Besides answering, it fills m_moved for the syncFromObjects that follows, so it must run once in
// each step and before it. If a rebuild follows, clear() empties the list again and no pointer to
// an old entry remains.
bool World::needsRebuild() {
    // Scenery: only what a watched pose change touched (a rescaled collider gets a new shape).
    const bool rescaled = scanWatches();
    if (m_dirty) return true;
    // Scales can cancel out: a parent doubled while its child is halved leaves the product
    // unchanged, so the shape is kept and only the pose is followed.
    for (Entry* e : m_moved)
        if (rescaled && lossyScale(*e->owner) != e->lastScale) return true;
    for (const Entry* e : m_bodies) {
        const RigidBody& rb = *e->body;
        if (rb.massRevision() != e->massRevision || rb.isKinematic != e->kinematic || rb.useGravity != e->useGravity ||
            rb.drag != e->drag || rb.angularDrag != e->angularDrag)
            return true;
    }
    return false;
}

// Local changes up the chain can add up to the same world pose, and then the broadphase is not
// touched. Otherwise the bounds must be updated here, since the world skips objects marked as
// sleeping.
void World::moveScenery(Entry& e) {
    const Transform& t = e.owner->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (pos == e.lastPosition && rot == e.lastRotation) return;
    const Collider& c = *e.colliders.front();
    e.object->setWorldTransform(btTransform(bt(rot), bt(t.transformPoint(c.center))));
    m_world.updateSingleAabb(e.object.get());
    e.lastPosition = pos;
    e.lastRotation = rot;
}

// Moves what game code changed since the last step into the library, so it must run before the
// wheels and the simulation. h must be above 0 because the kinematic branch divides by it;
// physicsStep sees to that.
void World::syncFromObjects(float h) {
    for (Entry* e : m_moved) moveScenery(*e);
    for (Entry* e : m_bodies) {
        const Transform& t = e->owner->transform();
        const Vec3 pos = t.position();
        const Quat rot = t.rotation();
        const bool moved = pos != e->lastPosition || rot != e->lastRotation;
        auto* body = btRigidBody::upcast(e->object.get());
        RigidBody& rb = *e->body;
        if (e->kinematic) {
            // Kinematic bodies go where their objects are; their velocity is the motion of this step.
            const btTransform target(bt(rot), bt(pos + rot * e->comInBody));
            // The library works out a kinematic body's velocity, turning included, from the
            // difference between this pose and the world pose. The old pose therefore goes in here
            // before the new one is set.
            body->setInterpolationWorldTransform(body->getWorldTransform());
            body->setWorldTransform(target);
            // Moving 0.1 m in a step of 0.02 s gives 5 m/s. The value is stored in the component
            // here because readBack passes kinematic bodies by.
            const Vec3 v = (pos - e->lastPosition) / h;
            rb.m_velocity = v;
            body->setLinearVelocity(bt(v));
        } else {
            // A dynamic body is moved only when its object was placed from outside. Both poses are
            // set, so the jump is not mistaken for motion, and the velocity is kept.
            if (moved) {
                const btTransform target(bt(rot), bt(pos + rot * e->comInBody));
                body->setWorldTransform(target);
                body->setInterpolationWorldTransform(target);
                m_world.updateSingleAabb(body);
            }
            // A velocity set on the component replaces the simulated one; without the flag, the
            // component's copy would not need to be sent back at every step.
            if (rb.m_velocityDirty) {
                body->setLinearVelocity(bt(rb.m_velocity));
                body->setAngularVelocity(bt(rb.m_angularVelocity));
                rb.m_velocityDirty = false;
            }
        }
        e->lastPosition = pos;
        e->lastRotation = rot;
    }
}

// Hands the forces collected on the component to the library and empties them, for kinematic
// bodies too, so that nothing piles up. The velocities are saved here, after the wheels and before
// the solver, because after the step a body has already bounced and its impact speed is gone.
void World::applyForces() {
    for (Entry* e : m_bodies) {
        RigidBody& rb = *e->body;
        auto* body = btRigidBody::upcast(e->object.get());
        if (!e->kinematic) {
            const Vec3 v = ours(body->getLinearVelocity());
            // Air drag grows with the square of the speed and points against the motion: airDrag
            // 0.4 at 30 m/s gives 0.4 · 30 · 30 = 360 N.
            body->applyCentralForce(bt(rb.m_force - v * (std::max(0.0f, rb.airDrag) * length(v))));
            body->applyTorque(bt(rb.m_torque));
        }
        rb.m_force = Vec3{};
        rb.m_torque = Vec3{};
        e->preVelocity = ours(body->getLinearVelocity());
        e->preAngularVelocity = ours(body->getAngularVelocity());
        e->preCom = ours(body->getWorldTransform().getOrigin());
    }
}

// Turns the simulated centre of mass back into the object's origin. With the offset (0, 0.3, 0),
// no rotation and the centre at height 1.3, the object goes to height 1.0.
void World::readBack() {
    for (Entry* e : m_bodies) {
        if (e->kinematic) continue;
        auto* body = btRigidBody::upcast(e->object.get());
        RigidBody& rb = *e->body;
        const btTransform& tr = body->getWorldTransform();
        const Quat rot = ours(tr.getRotation()).normalized();
        const Vec3 com = ours(tr.getOrigin());
        Transform& t = e->owner->transform();
        t.setRotation(rot);
        t.setPosition(com - rot * e->comInBody);
        // Read back from the transform instead of reusing the values just written: going through
        // the parents can round them, and the exact comparison in syncFromObjects would then see a
        // teleport at every step.
        e->lastPosition = t.position();
        e->lastRotation = t.rotation();
        rb.m_velocity = ours(body->getLinearVelocity());
        rb.m_angularVelocity = ours(body->getAngularVelocity());
    }
}

// The order matters. The wheels need synced bodies, applyForces must follow them to pass their
// forces on, and contacts come last so that handlers see the final poses of the step.
void World::step(float h) {
    if (needsRebuild()) rebuild();
    syncFromObjects(h);
    for (Entry* e : m_bodies) {
        if (e->wheels.empty()) continue;
        // Taken after the sync and shared by all wheels of the body, so the result does not depend
        // on which wheel runs first.
        const BodyFrame frame(*e->body);
        for (WheelCollider* w : e->wheels) w->simulate(*e->body, frame, h);
    }
    applyForces();
    // With 0 sub-steps the library advances once by exactly h and keeps no time of its own, so the
    // caller alone sets the step length.
    m_world.stepSimulation(h, 0, h);
    readBack();
    collectContacts();
}

// Reduces the library's contact points to one state per pair of colliders, sorts them and leaves
// the comparison with the last step to dispatchEvents. Two compounds share one manifold, so a
// single manifold can yield several pairs.
void World::collectContacts() {
    PairList& now = m_now;
    now.clear();
    const int n = m_dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher.getManifoldByIndexInternal(i);
        const auto* ea = static_cast<const Entry*>(m->getBody0()->getUserPointer());
        const auto* eb = static_cast<const Entry*>(m->getBody1()->getUserPointer());
        if (!ea || !eb || ea == eb) continue;
        if (ea->body && ea->body == eb->body) continue;  // a trigger riding on the body it overlaps
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* ca = ea->colliderAt(pt.m_index0);
            Collider* cb = eb->colliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // The library may name the two objects in either order, so the lower address always
            // comes first in the key; `flipped` then turns the normal and the relative velocity to
            // match.
            const bool flipped = std::less<const void*>()(cb, ca);
            const PairKey key = flipped ? PairKey{cb, ca} : PairKey{ca, cb};
            const float dist = static_cast<float>(pt.getDistance());
            const bool was = findPair(m_pairs, key) != nullptr;
            // Starting to touch needs real overlap, staying in touch does not. Distances of
            // −0.001, 0.004 and 0.012 m in three steps give a begin, no event and an end.
            if (!(dist < 0.0f || (was && dist < kKeepTouchingDistance))) continue;
            // The first point that qualifies supplies the state of the pair and later ones are
            // dropped. The search is linear because the list is not sorted until the loops are
            // done.
            if (std::any_of(now.begin(), now.end(), [&](const auto& kv) { return kv.first == key; })) continue;
            PairState s;
            s.trigger = ca->isTrigger || cb->isTrigger;
            const Vec3 pa = ours(pt.getPositionWorldOnA());
            const Vec3 pb = ours(pt.getPositionWorldOnB());
            s.point = (pa + pb) * 0.5f;
            // The normal on B points from B towards A.
            const Vec3 towardsA = ours(pt.m_normalWorldOnB);
            s.normalOnFirst = flipped ? -towardsA : towardsA;
            const Vec3 va = ea->preVelocityAt(s.point);
            const Vec3 vb = eb->preVelocityAt(s.point);
            s.relVelFirst = flipped ? va - vb : vb - va;
            now.emplace_back(key, s);
        }
    }
    // Needed before dispatchEvents, whose findPair searches this list by halves, and for the next
    // step, when it serves as m_pairs.
    std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
    dispatchEvents();
}

// Pairs only in the new list begin and pairs only in the old one end; pairs in both send nothing.
// All events are gathered and sorted before the first handler runs.
void World::dispatchEvents() {
    const PairList& now = m_now;
    std::vector<Event>& events = m_events;
    events.clear();
    auto orderOf = [&](const Collider* c) {
        auto it = m_order.find(c);
        // A collider without a scene number sorts behind all others.
        return it == m_order.end() ? std::numeric_limits<int>::max() : it->second;
    };
    for (const auto& [k, s] : now)
        if (!findPair(m_pairs, k)) events.push_back({orderOf(k.first), orderOf(k.second), true, k, s});
    for (const auto& [k, s] : m_pairs)
        if (!findPair(now, k)) events.push_back({orderOf(k.first), orderOf(k.second), false, k, s});
    // From here on `now` names the old list, because it refers to m_now and the two have changed
    // places. The events hold copies, so nothing below depends on either list.
    m_pairs.swap(m_now);
    if (events.empty()) return;
    // Sorts by the earlier collider of each pair and then by the later one, whichever stands first
    // in the key: a pair numbered (5, 2) counts as 2, 5 and comes before (3, 4). This makes the
    // order of calls independent of addresses.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        const int a0 = std::min(a.first, a.second), b0 = std::min(b.first, b.second);
        if (a0 != b0) return a0 < b0;
        const int a1 = std::max(a.first, a.second), b1 = std::max(b.first, b.second);
        if (a1 != b1) return a1 < b1;
        return !a.begin && b.begin;  // an end before a begin of the same pair
    });

    // The behaviours of one side: the collider's object, and its body's object when that is another one.
    auto sideObjects = [](Collider& c) {
        std::vector<Object*> objs{&c.object()};
        if (RigidBody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) objs.push_back(&rb->object());
        return objs;
    };
    for (const Event& ev : events) {
        Collider* a = ev.key.first;
        Collider* b = ev.key.second;
        if (ev.state.trigger) {
            // Both sides are told, each with the other's collider, so a script can sit on the
            // trigger or on whatever enters it.
            for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}})
                for (Object* o : sideObjects(*self))
                    for (Behaviour* beh : behavioursOn(*o))
                        if (callable(beh)) {
                            if (ev.begin) beh->onTriggerEnter(*other);
                            else beh->onTriggerLeave(*other);
                        }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            Collision c;
            c.otherObject = &other->object();
            c.otherCollider = other;
            c.point = ev.state.point;
            // Each side gets the normal pointing towards itself and the other's velocity relative
            // to its own. For a ball falling at (0, −4, 0) onto a static floor, the floor's side
            // reads (0, −4, 0) and the ball's side (0, 4, 0).
            c.normal = side == 0 ? ev.state.normalOnFirst : -ev.state.normalOnFirst;
            c.relativeVelocity = side == 0 ? ev.state.relVelFirst : -ev.state.relVelFirst;
            for (Object* o : sideObjects(*self))
                for (Behaviour* beh : behavioursOn(*o))
                    if (callable(beh)) {
                        if (ev.begin) beh->onCollisionBegin(c);
                        else beh->onCollisionEnd(c);
                    }
        }
    }
}

// Both casts ask this before testing an object. Rejecting objects without an entry matters,
// because shapeCast and toHit use the user pointer without checking it.
bool World::passes(const btCollisionObject* o, const CastFilter& f) const {
    const auto* e = static_cast<const Entry*>(o->getUserPointer());
    if (!e) return false;
    if (e->kind == Entry::Kind::Trigger) return f.hitTriggers;
    if (f.ignoreBody && e->kind == Entry::Kind::Body && e->body == f.ignoreBody) return false;
    return true;
}

// Pass −1 as the child index when the shape has no parts. The body is given for Body entries only,
// so a trigger riding on a body reports null.
RaycastHit World::toHit(const btCollisionObject* o, int childIndex, const btVector3& point, const btVector3& normal,
                        float distance) const {
    const auto* e = static_cast<const Entry*>(o->getUserPointer());
    RaycastHit h;
    h.point = ours(point);
    h.normal = normalize(ours(normal));
    h.distance = distance;
    h.collider = e->colliderAt(childIndex);
    h.body = e->kind == Entry::Kind::Body ? e->body : nullptr;
    return h;
}

// Sees the poses last handed to the library, so an object moved since the last step is still hit
// at its old place. The test !(maxDistance > 0) turns away NaN as well as zero and negative
// lengths.
std::optional<RaycastHit> World::rayCast(const Vec3& origin, const Vec3& dir, float maxDistance, const CastFilter& f) {
    const Vec3 d = normalize(dir);
    if (length(d) == 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const World& w, const CastFilter& f)
            : ClosestRayResultCallback(a, b), world(w), filter(f) {}
        // Replaces the library's own group and mask test, so CastFilter alone decides what the ray
        // sees.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound the library reports the child index in this field. The callback runs
            // again for each nearer hit, so the value left at the end belongs to the nearest one.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const World& world;
        const CastFilter& filter;
        int child = -1;
    };
    const btVector3 from = bt(origin), to = bt(origin + d * maxDistance);
    Callback cb(from, to, *this, f);
    m_world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The fraction is the share of the ray that was used: 0.25 of a 40 m ray is a distance of 10
    // m.
    return toHit(cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                 static_cast<float>(cb.m_closestHitFraction) * maxDistance);
}

namespace {

/// The point of a swept sphere or cylinder (centre c, axis a for the cylinder) farthest along v.
btVector3 supportPoint(const CastShape& shape, const btVector3& c, const btVector3& axis, const btVector3& v) {
    const btScalar r = std::max(shape.radius, 1e-3f);
    if (shape.kind == CastShape::Kind::Sphere) return c + v.normalized() * r;
    const btScalar along = v.dot(axis);
    const btScalar halfWidth = std::max(shape.halfExtents.x, 1e-3f);
    // When v is square to the axis, all points across the width are equally far and the middle is
    // taken, so an upright wheel on level ground touches at its centre line and not at one edge.
    btVector3 p = c + axis * (along > 0 ? halfWidth : (along < 0 ? -halfWidth : btScalar(0)));
    const btVector3 across = v - axis * along;
    const btScalar len = across.length();
    // With v along the axis there is no sideways direction to divide by; the centre of the end
    // face is then returned.
    if (len > 1e-9) p += across * (r / len);
    return p;
}

/// Result of the exact sweep against a box.
enum class BoxSweep { Miss, Hit, Unsure };

/// A sphere or cylinder swept from `from` along unit `d` over maxDistance against a box: a face plane that the
/// shape reaches at travel t bounds the first contact from below (before t the whole shape is outside that
/// plane), and when the touching point lies on the face itself, t is the first contact. Beyond maxDistance, or
/// moving away from a plane that the shape is already outside of, there is no contact. Anything else (an edge or
/// a corner first, a start inside the box) is Unsure and left to the general cast.
BoxSweep sweepBox(const CastShape& shape, const btVector3& from, const btVector3& axis, const btVector3& d,
                  btScalar maxDistance, const btBoxShape& box, const btTransform& boxPose, btScalar& t,
                  btVector3& point, btVector3& normal) {
    const btMatrix3x3& basis = boxPose.getBasis();
    // The work is done in the box's own frame, where its faces lie square to the axes. The
    // transpose of a rotation matrix is its inverse.
    const btVector3 c = basis.transpose() * (from - boxPose.getOrigin());
    const btVector3 a = basis.transpose() * axis;
    const btVector3 dl = basis.transpose() * d;
    const btVector3 half = box.getHalfExtentsWithMargin();
    for (int i = 0; i < 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            btVector3 n(0, 0, 0);
            n[i] = side;
            const btVector3 p = supportPoint(shape, c, a, -n);  // the shape's point nearest the face plane
            const btScalar gap = n.dot(p) - half[i];            // > 0: the whole shape is outside the plane
            const btScalar approach = -n.dot(dl);               // > 0: moving towards the plane
            if (gap > 0 && approach <= 0) return BoxSweep::Miss;
            // A plane that the shape already crosses says nothing about the first contact, so the
            // next face is tried. A gap of exactly 0 while approaching goes on and gives a hit at
            // travel 0.
            if (gap < 0 || approach <= 0) continue;
            // A ball of radius 0.3 with its centre 1 m above the face has a gap of 0.7 m. Straight
            // down the approach is 1 and the travel 0.7 m; on a slant with approach 0.5 it is 1.4
            // m.
            const btScalar ti = gap / approach;
            if (ti > maxDistance) return BoxSweep::Miss;
            const btVector3 q = p + dl * ti;
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            // The shape can reach the plane beside the face. Only a point within the face's
            // rectangle settles the contact; otherwise the remaining faces are tried.
            if (std::abs(q[j]) <= half[j] && std::abs(q[k]) <= half[k]) {
                t = ti;
                point = boxPose * q;
                normal = basis * n;
                return BoxSweep::Hit;
            }
        }
    return BoxSweep::Unsure;
}

}  // namespace

// Collects candidates by bounds, then takes the nearer of two results: the exact sweep of a sphere
// or cylinder against lone boxes, and the library's convex cast for everything else.
std::optional<RaycastHit> World::shapeCast(const CastShape& shape, const Vec3& origin, const Vec3& dir,
                                           float maxDistance, const CastFilter& f) {
    const Vec3 d = normalize(dir);
    if (length(d) == 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        int child = -1;
    };
    // The swept shape's bounds pick the candidates from the broadphase.
    const btVector3 from = bt(origin), dirBt = bt(d), to = bt(origin + d * maxDistance);
    const btVector3 axis = quatRotate(bt(shape.rotation), btVector3(1, 0, 0));
    btVector3 reach;
    const btScalar r = std::max(shape.radius, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        // A cylinder with its axis along world x reaches halfWidth in x and r in y and z. The box
        // uses its half diagonal on every axis, which is enough for any rotation; too large a
        // reach only costs extra candidates.
        if (shape.kind == CastShape::Kind::Cylinder)
            reach[i] = std::max(shape.halfExtents.x, 1e-3f) * std::abs(axis[i]) +
                       r * std::sqrt(std::max(btScalar(0), 1 - axis[i] * axis[i]));
        else if (shape.kind == CastShape::Kind::Sphere) reach[i] = r;
        else
            reach[i] = btVector3(std::max(shape.halfExtents.x, 1e-3f), std::max(shape.halfExtents.y, 1e-3f),
                                 std::max(shape.halfExtents.z, 1e-3f))
                           .length();
    }
    reach += btVector3(0.01, 0.01, 0.01);
    struct Gather : btBroadphaseAabbCallback {
        explicit Gather(std::vector<btCollisionObject*>& o) : out(o) {}
        // Returning true keeps the search going, so every object whose bounds overlap is gathered.
        bool process(const btBroadphaseProxy* proxy) override {
            out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        std::vector<btCollisionObject*>& out;
    };
    // The list belongs to the world and is reused by each call, so two shape casts on one world
    // must not run at the same time.
    m_castCandidates.clear();
    Gather gather(m_castCandidates);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    m_broadphase.aabbTest(lo - reach, hi + reach, gather);

    btSphereShape sphere(r);
    btBoxShape box(btVector3(std::max(shape.halfExtents.x, 1e-3f), std::max(shape.halfExtents.y, 1e-3f),
                             std::max(shape.halfExtents.z, 1e-3f)));
    btCylinderShapeX cylinder(btVector3(std::max(shape.halfExtents.x, 1e-3f), r, r));
    // The library rounds a cylinder's edges by its margin, so it is kept at 1 cm at most and at
    // half the radius for tiny ones: radius 0.01 gives 0.005.
    cylinder.setMargin(std::min(0.01f, shape.radius * 0.5f));
    const btConvexShape* convex = &sphere;
    if (shape.kind == CastShape::Kind::Box) convex = &box;
    if (shape.kind == CastShape::Kind::Cylinder) convex = &cylinder;
    const btTransform fromPose(bt(shape.rotation), from);
    const btTransform toPose(bt(shape.rotation), to);
    Callback cb(from, to);

    // Exact hits on boxes of the scenery; the rest through the library's cast.
    btScalar best = std::numeric_limits<btScalar>::max();
    const btCollisionObject* bestObject = nullptr;
    btVector3 bestPoint, bestNormal;
    for (btCollisionObject* o : m_castCandidates) {
        if (!passes(o, f)) continue;
        const auto* e = static_cast<const Entry*>(o->getUserPointer());
        const btCollisionShape* cs = o->getCollisionShape();
        // sweepBox knows spheres and cylinders only, so box casts always take the library's way.
        // Bodies do too, because their shape is a compound even with a single box inside.
        if (shape.kind != CastShape::Kind::Box && e->kind != Entry::Kind::Body &&
            cs->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar t = 0;
            btVector3 p, n;
            const BoxSweep res = sweepBox(shape, from, axis, dirBt, maxDistance, *static_cast<const btBoxShape*>(cs),
                                          o->getWorldTransform(), t, p, n);
            if (res == BoxSweep::Miss) continue;
            if (res == BoxSweep::Hit) {
                if (t < best) {
                    best = t;
                    bestObject = o;
                    bestPoint = p;
                    bestNormal = n;
                }
                // The exact answer is final for this object even when another hit is nearer;
                // running the library's cast as well could add a second, slightly different hit.
                continue;
            }
        }
        // One callback serves all candidates and its closest fraction shrinks with each hit, so
        // only nearer hits replace the stored one. This call does no group or mask test, which is
        // why passes() is asked first.
        btCollisionWorld::objectQuerySingle(convex, fromPose, toPose, o, cs, o->getWorldTransform(), cb, 0);
    }
    // Both sides are in metres of travel. Without an exact hit `best` is the largest number, so
    // any library hit wins; at equal distance the exact one is kept.
    if (cb.hasHit() && cb.m_closestHitFraction * maxDistance < best) {
        btVector3 normal = cb.m_hitNormalWorld;
        if (normal.dot(dirBt) > 0) normal = -normal;  // facing the caster
        return toHit(cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, normal,
                     static_cast<float>(cb.m_closestHitFraction) * maxDistance);
    }
    if (!bestObject) return std::nullopt;
    return toHit(bestObject, -1, bestPoint, bestNormal, static_cast<float>(best));
}

// Called from components whenever a change matters. While a World is still being constructed it is
// not in the map yet, so changes reported then have no effect on it.
void structureChanged(const Scene& scene) {
    auto it = worlds().find(&scene);
    if (it != worlds().end()) it->second->markDirty();
}

}  // namespace physics::detail

// ---- The system --------------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() = default;

// The shared map must forget these worlds before the member that owns them is destroyed, or a
// later lookup would follow a dead pointer.
PhysicsSystem::~PhysicsSystem() {
    for (auto& [scene, world] : m_worlds) physics::detail::worlds().erase(scene);
}

// The world builds its entries in its constructor, so casts work before the first step. The shared
// map is pointed at the new world before the assignment destroys an earlier one for the same
// scene.
void PhysicsSystem::onSceneBuilt(Scene& scene) {
    auto world = std::make_unique<physics::detail::World>(scene);
    physics::detail::worlds()[&scene] = world.get();
    m_worlds[&scene] = std::move(world);
}

// Unregisters first and destroys second, so the shared map holds no pointer to a destroyed world.
// A scene without a world is ignored.
void PhysicsSystem::onSceneUnloading(Scene& scene) {
    auto it = m_worlds.find(&scene);
    if (it == m_worlds.end()) return;
    physics::detail::worlds().erase(&scene);
    m_worlds.erase(it);
}

// Steps of zero or negative length, and NaN, are dropped, because syncFromObjects divides by the
// step time.
void PhysicsSystem::physicsStep(Scene& scene, float seconds) {
    auto it = m_worlds.find(&scene);
    if (it != m_worlds.end() && seconds > 0.0f) it->second->step(seconds);
}

// ---- Casts -------------------------------------------------------------------------------------------------

namespace physics {

namespace {
// Null when the scene has no world; the casts below turn that into an empty result.
detail::World* worldFor(const Scene& scene) {
    auto it = detail::worlds().find(&scene);
    return it == detail::worlds().end() ? nullptr : it->second;
}
// Null when no engine is running or it has no scene, so the casts without a scene argument then
// find nothing.
Scene* active() {
    Engine* e = Engine::current();
    return e ? e->scene() : nullptr;
}
}  // namespace

std::optional<RaycastHit> raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                                  const CastFilter& filter) {
    detail::World* w = worldFor(scene);
    return w ? w->rayCast(origin, direction, maxDistance, filter) : std::nullopt;
}

std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  const CastFilter& filter) {
    Scene* s = active();
    return s ? raycast(*s, origin, direction, maxDistance, filter) : std::nullopt;
}

std::optional<RaycastHit> shapeCast(Scene& scene, const CastShape& shape, const Vec3& origin, const Vec3& direction,
                                    float maxDistance, const CastFilter& filter) {
    detail::World* w = worldFor(scene);
    return w ? w->shapeCast(shape, origin, direction, maxDistance, filter) : std::nullopt;
}

std::optional<RaycastHit> shapeCast(const CastShape& shape, const Vec3& origin, const Vec3& direction,
                                    float maxDistance, const CastFilter& filter) {
    Scene* s = active();
    return s ? shapeCast(*s, shape, origin, direction, maxDistance, filter) : std::nullopt;
}

// Uses the same constant as the World constructor, so callers and the simulation agree.
Vec3 gravity() { return {0.0f, physics::detail::kGravity, 0.0f}; }

}  // namespace physics
}  // namespace platform

#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class RigidBody;

/// A collision shape on an object. Under a RigidBody (on its object or a descendant without a body of its own)
/// it is part of that body; otherwise it is static scenery that follows its object when scene code moves it.
/// A trigger reports overlaps (onTriggerEnter/Leave) instead of colliding; it only sees colliders that belong
/// to a rigid body (dynamic or kinematic), never static scenery or other triggers.
/// Sizes are in the object's local units and scale with the object's world scale.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;              ///< Offset of the shape's centre in the object's frame, m.
    float friction = 0.5f;    ///< Coulomb coefficient, >= 0; a contact uses the product of both sides'.
    float bounciness = 0.0f;  ///< Restitution 0 (no bounce) .. 1; a contact uses the product of both sides'.

    /// The body this collider belongs to, or null for static scenery (walks up the parents).
    RigidBody* attachedRigidbody() const;

    void onActiveChanged(bool activeInHierarchy) override;

    /// Volume in m³ with the object's current world scale (mass is shared among a body's colliders by it).
    virtual float volume() const = 0;

    template <class T>
    static void describeBase(Describer<T>& d) {
        d.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
        d.field("friction", &Collider::friction).field("bounciness", &Collider::bounciness);
    }
};

/// A box of `size` (full edge lengths), centred at `center`.
class BoxCollider final : public Collider {
public:
    Vec3 size = Vec3::one();  ///< Edge lengths along the object's x, y, z, m, each > 0.

    float volume() const override;
    static void describe(Describer<BoxCollider>& d);
};

/// A sphere of `radius`; a non-uniform object scale uses its largest component.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  ///< m, > 0.

    float volume() const override;
    static void describe(Describer<SphereCollider>& d);
};

/// A capsule: a cylinder with half-sphere caps, `height` tip to tip along `direction`.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;  ///< m, > 0.
    float height = 2.0f;  ///< Tip to tip, m; below 2·radius it is a sphere.
    int direction = 1;    ///< Axis of the object: 0 x, 1 y, 2 z.

    float volume() const override;
    static void describe(Describer<CapsuleCollider>& d);
};

/// A mesh from vertex lists in the scene file. `convex`: the convex hull of the vertices (triangles unused),
/// usable on rigid bodies and as a trigger. Otherwise a static triangle mesh (`triangles` holds three vertex
/// indices per triangle); under a rigid body such a mesh falls back to its hull, with a log line.
class MeshCollider final : public Collider {
public:
    std::vector<Vec3> vertices;  ///< In the object's frame, m.
    std::vector<int> triangles;  ///< Vertex indices, three per triangle, counter-clockwise seen from outside.
    bool convex = false;

    float volume() const override;
    void onLoaded() override;
    static void describe(Describer<MeshCollider>& d);
};

}  // namespace platform

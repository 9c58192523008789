#include "platform/core/Transform.hpp"

#include "platform/core/Object.hpp"

namespace platform {

Vec3 Transform::position() const {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) return localPosition;  // the scene root is the identity
    return p->transform().transformPoint(localPosition);
}

void Transform::setPosition(const Vec3& world) {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) {
        localPosition = world;
        return;
    }
    localPosition = p->transform().inverseTransformPoint(world);
}

Quat Transform::rotation() const {
    Quat r = localRotation;
    for (const Object* p = m_object->parent(); p && p->parent(); p = p->parent()) r = p->transform().localRotation * r;
    return r;
}

void Transform::setRotation(const Quat& world) {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) {
        localRotation = world.normalized();
        return;
    }
    localRotation = (p->transform().rotation().inverse() * world).normalized();
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    if (length(dir) < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Mat4 Transform::localToWorld() const {
    const Mat4 local = Mat4::trs(localPosition, localRotation, localScale);
    const Object* p = m_object->parent();
    if (!p || !p->parent()) return local;
    return p->transform().localToWorld() * local;
}

Vec3 Transform::transformPoint(const Vec3& local) const { return localToWorld().transformPoint(local); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Walk down from the top: undo each ancestor's translation, rotation and scale in turn.
    const Object* p = m_object->parent();
    Vec3 inParent = (!p || !p->parent()) ? world : p->transform().inverseTransformPoint(world);
    const Vec3 d = localRotation.inverse() * (inParent - localPosition);
    auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {safeDiv(d.x, localScale.x), safeDiv(d.y, localScale.y), safeDiv(d.z, localScale.z)};
}

}  // namespace platform

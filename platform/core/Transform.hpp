#pragma once

#include "platform/core/Math.hpp"

namespace platform {

class Object;

/// Position, rotation and scale of an object relative to its parent. World values are computed through the
/// parents on demand (scenes are shallow). Euler angles are degrees, R = Ry · Rx · Rz, read back in [0, 360).
class Transform {
public:
    explicit Transform(Object& owner) : m_object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *m_object; }

    Vec3 localPosition;           ///< Relative to the parent, m.
    Quat localRotation;           ///< Relative to the parent.
    Vec3 localScale = Vec3::one();

    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation = Quat::euler(degrees); }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::euler(degrees)); }

    /// World axes of this object.
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    /// Turns by Euler angles (degrees) about the object's own axes.
    void rotate(const Vec3& degrees) { localRotation = (localRotation * Quat::euler(degrees)).normalized(); }
    /// Turns so that +z points at `worldPoint`, with +y as close to `worldUp` as possible.
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::up());

    /// Local-to-world matrix (scale included).
    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    /// World point into this object's frame (scale included).
    Vec3 inverseTransformPoint(const Vec3& world) const;
    /// World direction into this object's frame (rotation only, length kept).
    Vec3 inverseTransformDirection(const Vec3& world) const { return rotation().inverse() * world; }

private:
    Object* m_object;
};

}  // namespace platform

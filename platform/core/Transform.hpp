#pragma once

#include <memory>

#include "platform/core/Math.hpp"

namespace platform {

class Object;

/// Position, rotation and scale of an object relative to its parent. World values are computed through the
/// parents on demand (scenes are shallow). Euler angles are degrees, R = Ry · Rx · Rz, read back in [0, 360).
///
/// Two poses: the one above is the game's (physics state, behaviours read and write it); the draw pose is what
/// the renderer shows. They differ only for an interpolated object (setInterpolated), which is drawn between
/// its local poses at the start and at the end of the last physics step, so that a body that physics moves at
/// 50 steps a second glides at any frame rate instead of standing still in some frames. Objects under it follow
/// its draw pose. See docs/rendering.md, "Interpolated drawing".
class Transform {
public:
    explicit Transform(Object& owner) : m_object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *m_object; }

    Vec3 localPosition;  ///< Relative to the parent, m.
    Quat localRotation;  ///< Relative to the parent.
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

    /// Draws this object between its last two physics states from now on (or, off, as it is). Set on what
    /// physics steps move: rigid bodies (the physics system does it), and what behaviours move in their
    /// physics-step hooks (a follow camera, wheel models).
    void setInterpolated(bool on);
    bool interpolated() const;
    /// Shows the current pose at the next drawing, with no glide from the last physics state (after a teleport).
    void resetInterpolation();

    /// The pose the renderer draws: for an interpolated object that has not been moved since the last physics
    /// step, its local pose `Time::stepFraction` of the way from the step's start to its end; else the local
    /// pose. World values compose the parents' draw poses. Game code keeps to the poses above.
    Vec3 drawLocalPosition() const;
    Quat drawLocalRotation() const;
    Vec3 drawPosition() const;
    Quat drawRotation() const;
    Mat4 drawLocalToWorld() const;

    // The engine's calls, for interpolated objects (Scene::interpolated()): around each physics step, and once
    // a frame after its physics steps with the fraction of a step that the frame's time runs past the last one.
    void beginPhysicsStep();
    void endPhysicsStep();
    void updateDrawPose(float stepFraction);

private:
    /// Local poses of an interpolated object; only interpolated objects carry one.
    struct StepPoses {
        bool on = true;
        Vec3 startPosition, endPosition, drawPosition;
        Quat startRotation, endRotation, drawRotation;
    };
    /// The record's draw pose applies while the object stands where the last step left it.
    const StepPoses* drawnFromSteps() const;

    Object* m_object;
    std::unique_ptr<StepPoses> m_steps;
};

}  // namespace platform

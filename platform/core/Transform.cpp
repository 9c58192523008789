/*
 * Works out world poses from local ones by climbing the parents on each call, and turns world
 * values back into local ones. Nothing is cached, so a write to a local field shows in the next
 * read. The object without a parent is the scene root, and the climbs stop just below it. For an
 * interpolated object, beginPhysicsStep and endPhysicsStep record the local pose around a step,
 * updateDrawPose blends the two, and the draw functions use the blend while the object still
 * stands at the recorded end pose.
 */
#include "platform/core/Transform.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

Vec3 Transform::position() const {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) return localPosition;  // the scene root is the identity
    // Ancestors' scale counts: under a parent at x = 10 with scale 2, local x = 3 lies at world x
    // = 16.
    return p->transform().transformPoint(localPosition);
}

void Transform::setPosition(const Vec3& world) {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) {
        localPosition = world;
        return;
    }
    // Uses the parent's inverse, not this object's own, because localPosition is measured in the
    // parent's frame.
    localPosition = p->transform().inverseTransformPoint(world);
}

Quat Transform::rotation() const {
    Quat r = localRotation;
    // Each ancestor multiplies from the left, so the innermost rotation is applied first.
    for (const Object* p = m_object->parent(); p && p->parent(); p = p->parent()) r = p->transform().localRotation * r;
    return r;
}

void Transform::setRotation(const Quat& world) {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) {
        localRotation = world.normalized();
        return;
    }
    // Solves parent * local = world for local; normalizing keeps rounding errors from building up
    // over repeated calls.
    localRotation = (p->transform().rotation().inverse() * world).normalized();
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    // A point this close gives no usable direction, so the rotation stays as it is.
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
    // An axis scaled to zero has no inverse; 0 keeps infinities out of the result.
    auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {safeDiv(d.x, localScale.x), safeDiv(d.y, localScale.y), safeDiv(d.z, localScale.z)};
}

// ---- Interpolated drawing ----------------------------------------------------------------------------------

void Transform::setInterpolated(bool on) {
    // Setting the same state again must not restart a glide that is under way.
    if (on == interpolated()) return;
    // The record outlives switching off, so the object is added to the scene's list once only.
    if (!m_steps) {
        m_steps = std::make_unique<StepPoses>();
        m_object->scene().addInterpolated(*this);
    }
    m_steps->on = on;
    resetInterpolation();  // the first drawing shows where it stands now
}

bool Transform::interpolated() const { return m_steps && m_steps->on; }

void Transform::resetInterpolation() {
    if (!m_steps) return;
    m_steps->startPosition = m_steps->endPosition = m_steps->drawPosition = localPosition;
    m_steps->startRotation = m_steps->endRotation = m_steps->drawRotation = localRotation;
}

void Transform::beginPhysicsStep() {
    if (!interpolated()) return;
    // Taken from the live pose, not the last end pose, so moves made between steps are part of the
    // start.
    m_steps->startPosition = localPosition;
    m_steps->startRotation = localRotation;
}

void Transform::endPhysicsStep() {
    if (!interpolated()) return;
    m_steps->endPosition = localPosition;
    m_steps->endRotation = localRotation;
}

void Transform::updateDrawPose(float stepFraction) {
    if (!interpolated()) return;
    StepPoses& s = *m_steps;
    const float t = clamp01(stepFraction);
    // From 2 to 4 at a fraction of 0.25 this draws 2.5.
    s.drawPosition = s.startPosition + (s.endPosition - s.startPosition) * t;
    s.drawRotation = s.startRotation == s.endRotation ? s.endRotation : slerp(s.startRotation, s.endRotation, t);
}

// The comparison is exact because endPhysicsStep copied these very values; a change to either one
// drops the whole blend.
const Transform::StepPoses* Transform::drawnFromSteps() const {
    // Moved since the last step (by a frame hook, an animation, a button): drawn where it is now.
    if (!interpolated() || localPosition != m_steps->endPosition || localRotation != m_steps->endRotation)
        return nullptr;
    return m_steps.get();
}

Vec3 Transform::drawLocalPosition() const {
    const StepPoses* s = drawnFromSteps();
    return s ? s->drawPosition : localPosition;
}

Quat Transform::drawLocalRotation() const {
    const StepPoses* s = drawnFromSteps();
    return s ? s->drawRotation : localRotation;
}

Vec3 Transform::drawPosition() const {
    const Object* p = m_object->parent();
    if (!p || !p->parent()) return drawLocalPosition();
    // The parent's draw matrix carries its blend down to children that have no record of their
    // own.
    return p->transform().drawLocalToWorld().transformPoint(drawLocalPosition());
}

Quat Transform::drawRotation() const {
    Quat r = drawLocalRotation();
    for (const Object* p = m_object->parent(); p && p->parent(); p = p->parent())
        r = p->transform().drawLocalRotation() * r;
    return r;
}

Mat4 Transform::drawLocalToWorld() const {
    const StepPoses* s = drawnFromSteps();
    // Scale is not recorded by the steps, so the current one is used in both cases.
    const Mat4 local = s ? Mat4::trs(s->drawPosition, s->drawRotation, localScale)
                         : Mat4::trs(localPosition, localRotation, localScale);
    const Object* p = m_object->parent();
    if (!p || !p->parent()) return local;
    return p->transform().drawLocalToWorld() * local;
}

}  // namespace platform

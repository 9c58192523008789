#include "driving/RollAssist.hpp"

#include <cmath>

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "progress/DriftSelect.hpp"

namespace game {

void RollAssist::onStart() { m_body = object().getComponent<platform::RigidBody>(); }

void RollAssist::onPhysicsStep() {
    if (!m_body || DriftSelect::drifting != 3.0f) return;  // the Two-wheel mode only
    bool grounded = false;
    for (const platform::WheelCollider* w : {FL, FR, RL, RR}) grounded = grounded || (w && w->isGrounded());
    if (!grounded) return;
    const platform::Transform& t = object().transform();
    const platform::Vec3 forward = t.forward();
    // Roll about the forward axis, positive with the right side down.
    const float roll =
        std::atan2(-platform::dot(t.right(), platform::Vec3::up()), platform::dot(t.up(), platform::Vec3::up()));
    const float start = startDegrees * 3.14159265f / 180.0f;
    const float excess = std::abs(roll) - start;
    if (excess <= 0.0f) return;
    const float side = roll > 0.0f ? 1.0f : -1.0f;
    // Rolling rate about forward, positive with the right side going down (the sense of `roll`).
    const float rate = -platform::dot(m_body->angularVelocity(), forward);
    const float outward = std::max(0.0f, rate * side);
    const float inertia = m_body->inertiaTensor().z;  // about the body's forward axis, kg·m²
    const float accel = stiffness * excess + damping * outward;
    m_body->addTorque(forward * (side * inertia * accel));
}

void RollAssist::describe(platform::Describer<RollAssist>& d) {
    d.field("FL", &RollAssist::FL).field("FR", &RollAssist::FR).field("RL", &RollAssist::RL);
    d.field("RR", &RollAssist::RR).field("startDegrees", &RollAssist::startDegrees);
    d.field("stiffness", &RollAssist::stiffness).field("damping", &RollAssist::damping);
}

}  // namespace game

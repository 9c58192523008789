/*
 * Derives spring, damper, force point and travel of each wheel from the mass it carries, then
 * lists the results on screen. `onFrame` writes the values into the wheel colliders and `onGui`
 * reads them back from there, so the screen shows what the colliders hold. Both get their wheels
 * from `wheels()`, which caches the list until the scene's component revision changes. Without a
 * rigid body on the object neither does anything.
 */
#include "driving/EasySuspension.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"

namespace game {

namespace {

// Walks the tree depth first, an object's own wheels before those of its children. It only
// appends, so the caller must empty `out` first.
void collectWheels(platform::Object& o, std::vector<platform::WheelCollider*>& out) {
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<platform::WheelCollider*>(c.get())) out.push_back(w);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectWheels(*o.child(i), out);
}

/// Floats as the GUI shows them: shortest form up to 7 significant digits ("275", "0.8", "1.25e+04").
std::string text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

/// Vectors as "(x, y, z)" with two decimals.
std::string text(const platform::Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

}  // namespace

void EasySuspension::onFrame() {
    auto* rb = object().getComponent<platform::RigidBody>();
    if (!present(rb, "EasySuspension's rigid body (on its own object)")) return;
    const float g = platform::length(platform::physics::gravity());
    for (platform::WheelCollider* wc : wheels()) {
        const float m = wc->sprungMass();
        // With m = 300 kg, f = 10 and ratio 0.8: root is about 173.2, k = 30000 and c = 1.6 ·
        // √(30000 · 300) = 4800.
        const float root = std::sqrt(m) * naturalFrequency;
        const float k = root * root;
        const float c = 2.0f * dampingRatio * std::sqrt(k * m);
        wc->suspensionSpring.spring = k;
        wc->suspensionSpring.damper = c;

        // The wheel's position goes into the car's local frame, so that its height can be compared
        // with the centre of mass however the car is tilted.
        const platform::Vec3 p = transform().inverseTransformPoint(wc->transform().position());
        wc->forceAppPointDistance = (rb->centerOfMass().y - p.y + wc->radius) - forceShift;

        // Also a divisor below, so 0 leaves the travel alone. With m = 300, g = 9.81, k = 30000
        // and target 0.5 the travel is 2943 / 15000, about 0.196 m; the mass cancels out, so a
        // higher frequency shortens it and a load does not.
        const float target = wc->suspensionSpring.targetPosition;
        // A wheel that carries nothing (k = 0) keeps its travel rather than get 0/0.
        if (target > 0.0f && setSuspensionDistance && k > 0.0f) wc->suspensionDistance = m * g / (k * target);
    }
}

void EasySuspension::onGui() {
    auto* rb = object().getComponent<platform::RigidBody>();
    if (!rb) return;  // logged by onFrame
    constexpr float kLineHeight = 30.0f;
    float y = 10.0f;
    // Texts are made only when the labels are drawn (or read): a headless frame formats nothing.
    auto line = [&](std::function<std::string()> s) {
        platform::guiLabel(10.0f, y, 1200.0f, kLineHeight, std::move(s), 22);
        y += kLineHeight;
    };
    // The lambda copies the pointer instead of referring to the loop variable, which is gone by
    // the time the text is made.
    for (const platform::WheelCollider* wc : wheels())
        line([wc] {
            return wc->object().name() + " sprung: " + text(wc->sprungMass()) +
                   ", k: " + text(wc->suspensionSpring.spring) + ", d: " + text(wc->suspensionSpring.damper);
        });
    line([rb] { return "Inertia: " + text(rb->inertiaTensor()); });
    line([rb] { return "Mass: " + text(rb->mass); });
    line([rb] { return "Center: " + text(rb->centerOfMass()); });
}

// Returns the cached list itself, so a later call that finds a new revision changes what an
// earlier caller still refers to.
const std::vector<platform::WheelCollider*>& EasySuspension::wheels() {
    // The wheels under this object, gathered again only when components joined or left the scene.
    const std::uint64_t revision = scene().componentsRevision();
    // The stored revision starts with all bits set, a value no ordinary count reaches, so the
    // first call gathers the wheels.
    if (revision != m_wheelsRevision) {
        m_wheels.clear();
        collectWheels(object(), m_wheels);
        m_wheelsRevision = revision;
    }
    return m_wheels;
}

void EasySuspension::describe(platform::Describer<EasySuspension>& d) {
    d.field("naturalFrequency", &EasySuspension::naturalFrequency).field("dampingRatio", &EasySuspension::dampingRatio);
    d.field("forceShift", &EasySuspension::forceShift);
    d.field("setSuspensionDistance", &EasySuspension::setSuspensionDistance);
}

}  // namespace game

/*
 * Drifts an object around its starting position: a repeating timer picks targets and onFrame eases
 * towards the latest one. The origin is fixed once at the start, so the wandering never
 * accumulates.
 */
#include "garage/cameramove.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace game {

namespace {

constexpr float kWanderMetres = 2.0f;  ///< Largest offset of a target from the origin, per axis, m.
constexpr float kFirstPickSeconds = 0.01f;
constexpr float kPickPeriodSeconds = 2.0f;

}  // namespace

void cameramove::onStart() {
    origin = object().transform().position();
    // The timer is given the operation by name, so the text must match the one registered in
    // describe.
    invokeRepeating("ChangeTarget", kFirstPickSeconds, kPickPeriodSeconds);
}

void cameramove::ChangeTarget() {
    const float r1 = platform::random().range(-kWanderMetres, kWanderMetres);
    const float r2 = platform::random().range(-kWanderMetres, kWanderMetres);
    target = {origin.x + r1, origin.y + r2, origin.z};
}

void cameramove::onFrame() {
    platform::Transform& t = object().transform();
    const platform::Vec3 p = t.position();
    // At ratio 0.01 and 2 m to go, one frame covers 2 cm and the next 1.98 cm. The clamp prevents
    // overshooting the target or moving away from it.
    t.setPosition(p + (target - p) * std::clamp(ratio, 0.0f, 1.0f));
}

void cameramove::describe(platform::Describer<cameramove>& d) {
    d.field("origin", &cameramove::origin).field("target", &cameramove::target).field("ratio", &cameramove::ratio);
    d.op("ChangeTarget", &cameramove::ChangeTarget);
}

}  // namespace game

/*
 * Turns its object towards the target plus an offset, at start and again on each frame.
 */
#include "garage/GarageCameraAim.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void GarageCameraAim::aim() {
    if (!target) return;
    platform::Transform& t = object().transform();
    // The offset is added in world axes and does not turn with the target.
    const platform::Vec3 point = target->transform().position() + offset;
    // Closer than 1 cm there is hardly a direction to look along, so the rotation stays.
    if (platform::length(point - t.position()) > 0.01f) t.lookAt(point);
}

void GarageCameraAim::describe(platform::Describer<GarageCameraAim>& d) {
    d.field("target", &GarageCameraAim::target).field("offset", &GarageCameraAim::offset);
}

}  // namespace game

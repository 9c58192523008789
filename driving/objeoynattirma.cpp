/*
 * Moves one block between two fixed places as colliders enter and leave the zone.
 */
#include "driving/objeoynattirma.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void objeoynattirma::onTriggerEnter(platform::Component&) {
    if (present(kup, "objeoynattirma.kup")) kup->transform().setPosition(kIn);
}

void objeoynattirma::onTriggerLeave(platform::Component&) {
    if (!present(kup, "objeoynattirma.kup")) return;
    const platform::Vec3 d = kup->transform().position() - kIn;
    // Near 562 neighbouring floats lie about 6e-5 m apart, squared about 3.7e-9 and already over
    // the limit, so in practice only an exact match counts.
    if (platform::dot(d, d) < kAtInSquared) kup->transform().setPosition(kOut);
}

void objeoynattirma::describe(platform::Describer<objeoynattirma>& d) { d.field("kup", &objeoynattirma::kup); }

}  // namespace game

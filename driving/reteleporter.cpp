/*
 * Sends one object to a fixed place when a collider enters the zone, by way of a marker that is
 * placed first.
 */
#include "driving/reteleporter.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void reteleporter::onTriggerEnter(platform::Component&) {
    // Both references are checked before anything moves, so a missing one leaves the other where
    // it was.
    if (!present(isinlanmanoktasi, "reteleporter.isinlanmanoktasi") || !present(isinlanan, "reteleporter.isinlanan"))
        return;
    isinlanmanoktasi->transform().setPosition(isinlanma);
    // Reads the position back from the marker, which therefore has to be set first.
    isinlanan->transform().setPosition(isinlanmanoktasi->transform().position());
    isinlanan->transform().resetInterpolation();  // drawn at once at its new place, not gliding there
}

void reteleporter::describe(platform::Describer<reteleporter>& d) {
    d.field("isinlanmanoktasi", &reteleporter::isinlanmanoktasi).field("isinlanan", &reteleporter::isinlanan);
    d.field("isinlanma", &reteleporter::isinlanma);
}

}  // namespace game

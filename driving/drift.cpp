/*
 * Keeps the requested torque between button events; a press copies `highBrakePower`, so changing
 * that while held needs a new press.
 */
#include "driving/drift.hpp"

#include "platform/core/Registry.hpp"

namespace game {

void drift::brake() { brakeTorque = highBrakePower; }

void drift::stopbrake() { brakeTorque = 0.0f; }

void drift::describe(platform::Describer<drift>& d) {
    d.field("brakeTorque", &drift::brakeTorque).field("highBrakePower", &drift::highBrakePower);
    d.op("brake", &drift::brake).op("stopbrake", &drift::stopbrake);
}

}  // namespace game

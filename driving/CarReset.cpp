/*
 * Stores the car's rotation once at start and blends back towards it on each call of Reset(),
 * which does nothing if no car was found.
 */
#include "driving/CarReset.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace game {

void CarReset::onStart() {
    Car = scene().findWithTag("Player");
    if (present(Car, "CarReset: an object tagged \"Player\"")) orgRot = Car->transform().rotation();
}

void CarReset::Reset() {
    if (!present(Car, "CarReset: an object tagged \"Player\"")) return;
    // A 0.005 s frame covers half of the remaining turn, so two such presses leave a quarter; the
    // cap stops the blend at orgRot.
    const float t = std::min(platform::time().deltaTime * kTurnBackPerSecond, 1.0f);
    Car->transform().setRotation(platform::slerp(Car->transform().rotation(), orgRot, t));
}

void CarReset::describe(platform::Describer<CarReset>& d) {
    d.field("Car", &CarReset::Car).op("Reset", &CarReset::Reset);
    // The rotation as Euler angles in degrees (x, y, z), the form scripts compare.
    d.taken("orgRot", [](const CarReset& c) -> platform::FieldValue { return c.orgRot.eulerAngles(); });
}

}  // namespace game

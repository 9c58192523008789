/*
 * Deactivates one of the two car bodies according to the index CarSelect holds.
 */
#include "driving/ChosenCarBody.hpp"

#include "garage/CarSelect.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void ChosenCarBody::onCreate() {
    platform::Object* other = CarSelect::currentCar == 0 ? NivaBody : CarSelect::currentCar == 1 ? VazBody : nullptr;
    // The index is tested again so that another index, for which `other` is null on purpose, is
    // not reported as a missing field.
    if ((CarSelect::currentCar == 0 || CarSelect::currentCar == 1) &&
        present(other, CarSelect::currentCar == 0 ? "ChosenCarBody.NivaBody" : "ChosenCarBody.VazBody"))
        other->setActive(false);
}

void ChosenCarBody::describe(platform::Describer<ChosenCarBody>& d) {
    d.field("VazBody", &ChosenCarBody::VazBody).field("NivaBody", &ChosenCarBody::NivaBody);
}

}  // namespace game

/*
 * Deactivates the referenced slider panel through the click operation that describe registers, and
 * does nothing more when present reports the reference missing.
 */
#include "garage/PeredokDoneButton.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void PeredokDoneButton::onClickDone() {
    if (present(slider, "PeredokDoneButton.slider")) slider->setActive(false);
}

void PeredokDoneButton::describe(platform::Describer<PeredokDoneButton>& d) {
    d.field("slider", &PeredokDoneButton::slider).op("onClickDone", &PeredokDoneButton::onClickDone);
}

}  // namespace game

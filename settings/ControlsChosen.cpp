#include "settings/ControlsChosen.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "progress/loadscreensteer.hpp"
#include "progress/loadscreenwithbutton.hpp"

namespace game {

void ControlsChosen::onFrame() {
    // The rule the driving scene applies: the arrows win when both were chosen.
    const bool wheel = loadscreensteer::control == 1.0f && loadscreenwithbutton::control2 != 2.0f;
    if (wheelMark) wheelMark->setActive(wheel);
    if (arrowsMark) arrowsMark->setActive(!wheel);
}

void ControlsChosen::describe(platform::Describer<ControlsChosen>& d) {
    d.field("wheelMark", &ControlsChosen::wheelMark).field("arrowsMark", &ControlsChosen::arrowsMark);
}

}  // namespace game

/*
 * Records the arrows choice as 2 in its own static field, apart from the wheel's 1; where both are
 * set, the arrows win. The panel then gives way to the exit button.
 */
#include "progress/loadscreenwithbutton.hpp"

#include "platform/core/Registry.hpp"

namespace game {

void loadscreenwithbutton::loadScene2() {
    control2 = 2.0f;
    if (present(PanelControls, "loadscreenwithbutton.PanelControls")) PanelControls->setActive(false);
    if (present(Exit, "loadscreenwithbutton.Exit")) Exit->setActive(true);
}

void loadscreenwithbutton::describe(platform::Describer<loadscreenwithbutton>& d) {
    d.field("PanelControls", &loadscreenwithbutton::PanelControls).field("Exit", &loadscreenwithbutton::Exit);
    d.staticField("control2", &control2).op("loadScene2", &loadscreenwithbutton::loadScene2);
}

}  // namespace game

/*
 * Records the wheel choice in a static field, which outlives the scene so the drive can read it,
 * then swaps the controls panel for the exit button.
 */
#include "progress/loadscreensteer.hpp"

#include "platform/core/Registry.hpp"

namespace game {

void loadscreensteer::loadScene() {
    control = 1.0f;
    if (present(PanelControls, "loadscreensteer.PanelControls")) PanelControls->setActive(false);
    if (present(Exit, "loadscreensteer.Exit")) Exit->setActive(true);
}

void loadscreensteer::describe(platform::Describer<loadscreensteer>& d) {
    d.field("PanelControls", &loadscreensteer::PanelControls).field("Exit", &loadscreensteer::Exit);
    d.staticField("control", &control).op("loadScene", &loadscreensteer::loadScene);
}

}  // namespace game

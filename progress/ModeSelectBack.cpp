/*
 * Returns to the mainmenu scene with the first car selected.
 */
#include "progress/ModeSelectBack.hpp"

#include "garage/CarSelect.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void ModeSelectBack::onClickBack() {
    platform::loadScene("mainmenu");
    // Static, so it would otherwise keep its value across the scene change.
    CarSelect::currentCar = 0;
}

void ModeSelectBack::describe(platform::Describer<ModeSelectBack>& d) {
    d.op("onClickBack", &ModeSelectBack::onClickBack);
}

}  // namespace game

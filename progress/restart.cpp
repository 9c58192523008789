/*
 * Requests the driving scene again. The car index and control choice are static fields that this
 * code leaves alone, so the new drive keeps them.
 */
#include "progress/restart.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "progress/ControlScheme.hpp"

namespace game {

void restart::res() {
    platform::loadScene("roads");
    applyControlScheme(*this, SteeringWheel, ArrowsHorizontal);
}

void restart::describe(platform::Describer<restart>& d) {
    d.field("SteeringWheel", &restart::SteeringWheel).field("ArrowsHorizontal", &restart::ArrowsHorizontal);
    d.op("res", &restart::res);
}

}  // namespace game

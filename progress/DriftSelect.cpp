/*
 * The button handlers pass their mode number to choose, which stores it and requests the next
 * scene.
 */
#include "progress/DriftSelect.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void DriftSelect::choose(float mode) {
    // Being static, the value outlives this object and can still be read once the next scene has
    // replaced this one.
    drifting = mode;
    platform::loadScene(platform::activeSceneBuildIndex() + 1);
}

void DriftSelect::onClickDrift() { choose(1.0f); }
void DriftSelect::onClickNormal() { choose(2.0f); }
void DriftSelect::onClick2Wheel() { choose(3.0f); }

void DriftSelect::describe(platform::Describer<DriftSelect>& d) {
    d.staticField("drifting", &drifting);
    d.op("onClickDrift", &DriftSelect::onClickDrift).op("onClickNormal", &DriftSelect::onClickNormal);
    d.op("onClick2Wheel", &DriftSelect::onClick2Wheel);
}

}  // namespace game

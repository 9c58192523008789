/*
 * Switches customize mode to the plate tool by one call to switchTool, with the wanted state of
 * each panel and preview camera written out. The cameras are statics that Customize::onCreate
 * looks up, so it has to run before the first press.
 */
#include "garage/CarNumberEdit.hpp"

#include "garage/Customize.hpp"
#include "garage/ToolPanels.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void CarNumberEdit::onClickCarNumber() {
    using C = Customize;
    // The panels come first, then the cameras of car 0, then those of car 1; the spoiler cameras
    // are named too, so that view is closed.
    switchTool(*this,
               {{CarPlatePanel, true, "CarNumberEdit.CarPlatePanel"},
                {ColorTool, false, "CarNumberEdit.ColorTool"},
                {Slider, false, "CarNumberEdit.Slider"},
                {panelDisk, false, "CarNumberEdit.panelDisk"},
                {spoilerPanel, false, "CarNumberEdit.spoilerPanel"}},
               {{C::VazLeft, false}, {C::VazFront, true}, {C::spoilerVaz, false}},
               {{C::NivaLeft, false}, {C::NivaFront, true}, {C::spoilerNiva, false}});
}

void CarNumberEdit::describe(platform::Describer<CarNumberEdit>& d) {
    d.field("CarPlatePanel", &CarNumberEdit::CarPlatePanel).field("ColorTool", &CarNumberEdit::ColorTool);
    d.field("Slider", &CarNumberEdit::Slider).field("panelDisk", &CarNumberEdit::panelDisk);
    d.field("spoilerPanel", &CarNumberEdit::spoilerPanel).op("onClickCarNumber", &CarNumberEdit::onClickCarNumber);
}

}  // namespace game

/*
 * Handles the rims button by giving switchTool a full list of panel and camera states. Every panel
 * is listed, so the result does not depend on which tool was open before.
 */
#include "garage/onClickDisk.hpp"

#include "garage/Customize.hpp"
#include "garage/ToolPanels.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void onClickDisk::onClickDiskk() {
    using C = Customize;
    // Both cars' cameras are passed, but switchTool applies only the current car's list. A new
    // tool panel would need a false entry here to close with the others.
    switchTool(*this,
               {{ColorButton, false, "onClickDisk.ColorButton"},
                {carNumber, false, "onClickDisk.carNumber"},
                {Peredok, false, "onClickDisk.Peredok"},
                {panelDisk, true, "onClickDisk.panelDisk"},
                {SpoilerPanel, false, "onClickDisk.SpoilerPanel"}},
               {{C::VazLeft, true}, {C::VazFront, false}, {C::spoilerVaz, false}},
               {{C::NivaLeft, true}, {C::NivaFront, false}, {C::spoilerNiva, false}});
}

void onClickDisk::describe(platform::Describer<onClickDisk>& d) {
    d.field("ColorButton", &onClickDisk::ColorButton).field("Peredok", &onClickDisk::Peredok);
    d.field("carNumber", &onClickDisk::carNumber).field("panelDisk", &onClickDisk::panelDisk);
    d.field("SpoilerPanel", &onClickDisk::SpoilerPanel).op("onClickDiskk", &onClickDisk::onClickDiskk);
}

}  // namespace game

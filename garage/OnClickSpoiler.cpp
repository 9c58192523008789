/*
 * Opens the spoiler tool by handing one switchTool call the wanted state of five panels and of
 * each car's preview cameras. The cameras are Customize's static pointers, so Customize must have
 * gathered them before the click.
 */
#include "garage/OnClickSpoiler.hpp"

#include "garage/Customize.hpp"
#include "garage/ToolPanels.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void OnClickSpoiler::onClickSpoiler() {
    using C = Customize;
    // Only the spoiler panel is listed as true; a further tool panel needs its own false entry
    // here to be closed by this button.
    switchTool(*this,
               {{ColorButton, false, "OnClickSpoiler.ColorButton"},
                {Peredok, false, "OnClickSpoiler.Peredok"},
                {carNumber, false, "OnClickSpoiler.carNumber"},
                {panelDisk, false, "OnClickSpoiler.panelDisk"},
                {SpoilerPanel, true, "OnClickSpoiler.SpoilerPanel"}},
               {{C::VazLeft, false}, {C::VazFront, false}, {C::spoilerVaz, true}},
               {{C::NivaLeft, false}, {C::NivaFront, false}, {C::spoilerNiva, true}});
}

void OnClickSpoiler::describe(platform::Describer<OnClickSpoiler>& d) {
    d.field("ColorButton", &OnClickSpoiler::ColorButton).field("Peredok", &OnClickSpoiler::Peredok);
    d.field("carNumber", &OnClickSpoiler::carNumber).field("panelDisk", &OnClickSpoiler::panelDisk);
    d.field("SpoilerPanel", &OnClickSpoiler::SpoilerPanel).op("onClickSpoiler", &OnClickSpoiler::onClickSpoiler);
}

}  // namespace game

/*
 * Switches customize mode to the paint tool through switchTool, the counterpart of CarNumberEdit
 * with the left view in place of the front one. It relies on the camera statics that
 * Customize::onCreate fills.
 */
#include "garage/ColorButton.hpp"

#include "garage/Customize.hpp"
#include "garage/ToolPanels.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void ColorButton::onClickColor() {
    using C = Customize;
    // Only the paint panel is opened; the other four are closed by name, so a new tool panel needs
    // its own entry here.
    switchTool(*this,
               {{ColorTool, true, "ColorButton.ColorTool"},
                {PlatePanel, false, "ColorButton.PlatePanel"},
                {Slider, false, "ColorButton.Slider"},
                {panelDisk, false, "ColorButton.panelDisk"},
                {spoilerPanel, false, "ColorButton.spoilerPanel"}},
               {{C::VazLeft, true}, {C::VazFront, false}}, {{C::NivaLeft, true}, {C::NivaFront, false}});
}

void ColorButton::describe(platform::Describer<ColorButton>& d) {
    d.field("ColorTool", &ColorButton::ColorTool).field("PlatePanel", &ColorButton::PlatePanel);
    d.field("Slider", &ColorButton::Slider).field("panelDisk", &ColorButton::panelDisk);
    d.field("spoilerPanel", &ColorButton::spoilerPanel).op("onClickColor", &ColorButton::onClickColor);
}

}  // namespace game

/*
 * Hides the paint panel and its price tag, then whitens both cars' materials; each step has its
 * own check, so one missing reference does not stop the others.
 */
#include "garage/ExitCustomize.hpp"

#include "garage/Paint.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void ExitCustomize::exitClick() {
    setActiveChecked(*this, ColorTool, false, "ExitCustomize.ColorTool");
    setActiveChecked(*this, ColorPrice, false, "ExitCustomize.ColorPrice");
    // The colour is set on the shared material, so everything drawn with it changes.
    if (present(material, "ExitCustomize.material")) material->color = platform::Color::white();
    if (present(materialNiva, "ExitCustomize.materialNiva")) materialNiva->color = platform::Color::white();
}

void ExitCustomize::describe(platform::Describer<ExitCustomize>& d) {
    d.field("ColorTool", &ExitCustomize::ColorTool).field("ColorPrice", &ExitCustomize::ColorPrice);
    d.field("material", &ExitCustomize::material).field("materialNiva", &ExitCustomize::materialNiva);
    d.op("exitClick", &ExitCustomize::exitClick);
}

}  // namespace game

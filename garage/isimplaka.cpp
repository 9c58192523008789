/*
 * Copies the text set in yazi to the 3D text component beside it, once at the start; without that
 * component nothing is written.
 */
#include "garage/isimplaka.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

void isimplaka::onStart() {
    platform::Text3D* text = object().getComponent<platform::Text3D>();
    if (present(text, "isimplaka: a 3D text on its own object")) text->text = yazi;
}

void isimplaka::describe(platform::Describer<isimplaka>& d) { d.field("yazi", &isimplaka::yazi); }

}  // namespace game

/*
 * Switches the paint panel off through the shared checked setter and changes no paint value.
 */
#include "garage/Done.hpp"

#include "garage/Paint.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void Done::done() { setActiveChecked(*this, ColorTool, false, "Done.ColorTool"); }

void Done::describe(platform::Describer<Done>& d) { d.field("ColorTool", &Done::ColorTool).op("done", &Done::done); }

}  // namespace game

#include "garage/InputNumberPlate.hpp"

#include "garage/PlateText.hpp"
#include "platform/core/Registry.hpp"

#include "platform/ui/Widgets.hpp"

namespace game {

void InputNumberPlate::onCreate() {
    if (!present(plate, "InputNumberPlate.plate")) return;
    plate->characterLimit = kPlateLength;
    // Only what a plate can show, one character a cluster, so that the limit counts what the player sees.
    plate->filter = plateFilter;
}

void InputNumberPlate::describe(platform::Describer<InputNumberPlate>& d) {
    d.field("plate", &InputNumberPlate::plate);
}

}  // namespace game

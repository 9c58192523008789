#include "garage/InputNumberPlate.hpp"

#include "platform/ui/Widgets.hpp"
#include "progress/Missing.hpp"

namespace game {

void InputNumberPlate::onCreate() {
    if (present(plate, "InputNumberPlate.plate")) plate->characterLimit = kPlateLength;
}

void InputNumberPlate::describe(platform::Describer<InputNumberPlate>& d) {
    d.field("plate", &InputNumberPlate::plate);
}

}  // namespace game

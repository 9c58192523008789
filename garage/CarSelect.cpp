/*
 * Steps through the child objects and shows the one whose index is selected, with the end buttons
 * blocked to match.
 */
#include "garage/CarSelect.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

void CarSelect::SelectCar(int _index) {
    platform::Object& carousel = object();
    // Signed, so that count - 1 is -1 and not a huge number when there are no children. With two
    // cars, index 1 blocks the next button.
    const int count = static_cast<int>(carousel.childCount());
    if (present(previousButton, "CarSelect.previousButton")) previousButton->interactable = _index != 0;
    if (present(nextButton, "CarSelect.nextButton")) nextButton->interactable = _index != count - 1;
    for (int i = 0; i < count; ++i) carousel.child(static_cast<std::size_t>(i))->setActive(i == _index);
}

void CarSelect::ChangeCar(int _change) {
    currentCar += _change;
    SelectCar(currentCar);
}

void CarSelect::describe(platform::Describer<CarSelect>& d) {
    d.field("previousButton", &CarSelect::previousButton).field("nextButton", &CarSelect::nextButton);
    d.op("ChangeCar", &CarSelect::ChangeCar).staticField("currentCar", &currentCar);
}

}  // namespace game

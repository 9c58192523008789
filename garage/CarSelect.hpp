#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Button;
}

namespace game {

/// The garage's car carousel, on the object whose children are the cars in car-index order (child 0 the
/// VAZ-2107, child 1 the Niva). Exactly the child of the selected index is active. Run state: the car index of
/// the car on show, and later the car that is driven.
class CarSelect final : public platform::Behaviour {
public:
    /// Car index: 0 VAZ-2107, 1 Niva. Reset to 0 by quitting a drive.
    static inline int currentCar = 0;

    /// Carousel buttons: previous with -1, next with +1. No clamping: the buttons' interactable flags keep the
    /// index between 0 and the last child.
    void ChangeCar(int _change);

    void onStart() override { SelectCar(0); }
    static void describe(platform::Describer<CarSelect>& d);

private:
    void SelectCar(int _index);

    platform::Button* previousButton = nullptr;
    platform::Button* nextButton = nullptr;
};

}  // namespace game

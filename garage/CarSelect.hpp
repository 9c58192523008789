#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace game {

/// The garage's car carousel. Run state: the car index of the car on show, and later the car that is driven.
/// (Its carousel operations arrive with the garage's car selection.)
class CarSelect final : public platform::Behaviour {
public:
    /// Car index: 0 VAZ-2107, 1 Niva. Reset to 0 by quitting a drive.
    static inline int currentCar = 0;

    static void describe(platform::Describer<CarSelect>& d);
};

}  // namespace game

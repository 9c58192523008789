#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The progress reset button: zeroes the coins, the Niva, every paint and rim sets 2 to 5 of both cars.
/// Rim set 6, spoilers, selections, plate and quality stay.
class ResetTest final : public platform::Behaviour {
public:
    /// Button-bindable.
    void ResettTest();
    static void describe(platform::Describer<ResetTest>& d);
};

}  // namespace game

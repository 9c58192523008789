#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Text3D;
}

namespace game {

/// The plate panel's confirm button: with more than the price in hand, stores the typed text as the plate of
/// both cars, shows it on the garage's four plates and takes the price. Every confirmation pays again.
class DoneInput final : public platform::Behaviour {
public:
    static constexpr int kPlatePrice = 2000;  ///< Coins per confirmation; exactly this much is not enough.

    platform::Object* InputPlate = nullptr;       ///< Holds the plate input field.
    platform::Object* PanelInputPlate = nullptr;  ///< The plate panel, closed on a purchase.
    platform::Text3D* textFront = nullptr;        ///< Front plate of one car.
    platform::Text3D* textBack = nullptr;         ///< Back plate of that car.
    platform::Text3D* textFront2 = nullptr;       ///< Front plate of the other car.
    platform::Text3D* textBack2 = nullptr;        ///< Back plate of the other car.
    platform::Object* price = nullptr;            ///< The price tag, which shakes when the coins are too few.

    void DoneClickNumberPlate();
    static void describe(platform::Describer<DoneInput>& d);
};

}  // namespace game

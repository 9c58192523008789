#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The Niva's purchase and the garage controls that follow the car on show: Play, buy and customize buttons
/// while the locked or the owned Niva is on show; showing the Niva's stored rims and spoiler.
class CarBuy final : public platform::Behaviour {
public:
    static constexpr int kNivaPrice = 10000;  ///< Coins; exactly this much is enough.

    platform::Object* PlayButton = nullptr;  ///< The Play button.
    platform::Object* CarBuyNiva = nullptr;  ///< The button that buys the Niva.
    platform::Object* Customize = nullptr;   ///< The button that enters customize mode.
    platform::Object* ColorTool = nullptr;   ///< The paint panel.

    /// After ChangeCar on the same press of a carousel button: reads the new car index.
    void onClickArrows();
    /// The Niva's buy button.
    void onClickBuy();
    /// Shows the Niva's stored spoiler and rim set on the garage's Niva.
    void onClickNiva();

    static void describe(platform::Describer<CarBuy>& d);
};

}  // namespace game

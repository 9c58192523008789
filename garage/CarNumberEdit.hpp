#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The number plate tool button: opens the plate panel alone and shows the current car from the front.
class CarNumberEdit final : public platform::Behaviour {
public:
    platform::Object* CarPlatePanel = nullptr;  ///< Number plate panel.
    platform::Object* ColorTool = nullptr;      ///< Paint tool panel.
    platform::Object* Slider = nullptr;         ///< Front-end stance slider panel.
    platform::Object* panelDisk = nullptr;      ///< Rims panel.
    platform::Object* spoilerPanel = nullptr;   ///< Spoiler panel.

    void onClickCarNumber();

    static void describe(platform::Describer<CarNumberEdit>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The paint tool button: opens the paint panel alone and shows the current car from the left. The spoiler
/// camera is left as it is.
class ColorButton final : public platform::Behaviour {
public:
    platform::Object* ColorTool = nullptr;     ///< Paint tool panel.
    platform::Object* PlatePanel = nullptr;    ///< Number plate panel.
    platform::Object* Slider = nullptr;        ///< Front-end stance slider panel.
    platform::Object* panelDisk = nullptr;     ///< Rims panel.
    platform::Object* spoilerPanel = nullptr;  ///< Spoiler panel.

    void onClickColor();

    static void describe(platform::Describer<ColorButton>& d);
};

}  // namespace game

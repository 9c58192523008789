#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The rims tool button: opens the rims panel alone and shows the current car from the left.
class onClickDisk final : public platform::Behaviour {
public:
    platform::Object* ColorButton = nullptr;   ///< Paint tool panel.
    platform::Object* Peredok = nullptr;       ///< Front-end stance slider panel.
    platform::Object* carNumber = nullptr;     ///< Number plate panel.
    platform::Object* panelDisk = nullptr;     ///< Rims panel.
    platform::Object* SpoilerPanel = nullptr;  ///< Spoiler panel.

    void onClickDiskk();

    static void describe(platform::Describer<onClickDisk>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The spoiler tool button: opens the spoiler panel alone and shows the current car's spoiler view.
class OnClickSpoiler final : public platform::Behaviour {
public:
    platform::Object* ColorButton = nullptr;   ///< Paint tool panel.
    platform::Object* Peredok = nullptr;       ///< Front-end stance slider panel.
    platform::Object* carNumber = nullptr;     ///< Number plate panel.
    platform::Object* panelDisk = nullptr;     ///< Rims panel.
    platform::Object* SpoilerPanel = nullptr;  ///< Spoiler panel.

    void onClickSpoiler();

    static void describe(platform::Describer<OnClickSpoiler>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The front-end stance tool button: takes the car body tagged "aracdis" for the stance slider, opens the
/// slider panel alone and shows the current car from the left. Run state: that body's transform.
class onClickPeredok final : public platform::Behaviour {
public:
    static inline platform::Transform* aracdis = nullptr;  ///< Transform of the object tagged "aracdis".

    platform::Object* Slider = nullptr;           ///< Front-end stance slider panel.
    platform::Object* ColorButton = nullptr;      ///< Paint tool panel.
    platform::Object* CarNumberButton = nullptr;  ///< Number plate panel.
    platform::Object* panelDisk = nullptr;        ///< Rims panel.
    platform::Object* spoilerPanel = nullptr;     ///< Spoiler panel.

    /// Finds "aracdis" anew on every press (the car on show may have changed): the active car's body.
    void ClickPeredok();

    static void describe(platform::Describer<onClickPeredok>& d);
};

}  // namespace game

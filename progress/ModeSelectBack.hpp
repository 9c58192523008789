#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The way back from the drive-mode selection to the garage. The garage always opens on the Vaz, so the car
/// index goes back to 0 with it; the control scheme and the drive mode chosen so far are kept.
class ModeSelectBack final : public platform::Behaviour {
public:
    /// Button-bindable.
    void onClickBack();
    static void describe(platform::Describer<ModeSelectBack>& d);
};

}  // namespace game

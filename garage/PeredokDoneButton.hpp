#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The stance panel's Done button: closes the panel; the tilt stays on the body and the stance value is kept.
class PeredokDoneButton final : public platform::Behaviour {
public:
    platform::Object* slider = nullptr;  ///< The stance slider panel.

    void onClickDone();
    static void describe(platform::Describer<PeredokDoneButton>& d);
};

}  // namespace game

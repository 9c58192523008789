#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The driving scene's quit button: back to the garage, with the car index and the control scheme cleared.
class quit final : public platform::Behaviour {
public:
    void quitt();
    static void describe(platform::Describer<quit>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The garage's Play button: requests the drive-mode selection, then stores the rim set and spoiler on show
/// on the current car as its selection.
class Play final : public platform::Behaviour {
public:
    void PlayGame();
    static void describe(platform::Describer<Play>& d);
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform { class Camera; }

namespace game {

/// The front-end stance slider. Run state: the stance value passed from the garage to the drive.
/// (The slider's operations arrive with the stance.)
class PeredokSlider final : public platform::Behaviour {
public:
    static inline float passValue = 0.0f;  ///< Front-end stance value.
    static void describe(platform::Describer<PeredokSlider>& d);
};

}  // namespace game

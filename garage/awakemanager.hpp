#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform { class Camera; }

namespace game {

/// The garage turntable. Run state: its speed.
/// (Its turning and paint set-up arrive with the paint shop.)
class awakemanager final : public platform::Behaviour {
public:
    static inline float rotateSpeed = 0.0f;  ///< Turntable speed, degrees per second.
    static void describe(platform::Describer<awakemanager>& d);
};

}  // namespace game

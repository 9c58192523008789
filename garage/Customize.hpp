#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform { class Camera; }

namespace game {

/// Customize mode of the garage. Run state: the six preview cameras, gathered at each garage load.
/// (The mode switch and panel operations arrive with customize mode.)
class Customize final : public platform::Behaviour {
public:
    static inline platform::Camera* VazLeft = nullptr;      ///< "CamLeftVaz"
    static inline platform::Camera* NivaLeft = nullptr;     ///< "CamLeftNiva"
    static inline platform::Camera* VazFront = nullptr;     ///< "CamFrontVaz"
    static inline platform::Camera* NivaFront = nullptr;    ///< "CamFrontNiva"
    static inline platform::Camera* spoilerVaz = nullptr;   ///< "CamSpoilerVaz"
    static inline platform::Camera* spoilerNiva = nullptr;  ///< "CamSpoilerNiva"
    static void describe(platform::Describer<Customize>& d);
};

}  // namespace game

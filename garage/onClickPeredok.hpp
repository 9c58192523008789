#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform { class Camera; }

namespace game {

/// The stance tool button. Run state: the car body that the stance slider tilts.
/// (Its panel operation arrives with customize mode.)
class onClickPeredok final : public platform::Behaviour {
public:
    static inline platform::Transform* aracdis = nullptr;  ///< Transform of the object tagged "aracdis".
    static void describe(platform::Describer<onClickPeredok>& d);
};

}  // namespace game

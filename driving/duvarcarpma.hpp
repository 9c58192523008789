#pragma once

#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// Gives every listed wall its intact look when created, so that each load of the driving scene starts with
/// whole walls: the first renderer on each object or its descendants gets `normalduvar`.
class duvarcarpma final : public platform::Behaviour {
public:
    std::vector<platform::Object*> duvar;       ///< The walls (one block each), in order.
    platform::Material* normalduvar = nullptr;  ///< Look of an intact wall.

    void onCreate() override;
    static void describe(platform::Describer<duvarcarpma>& d);
};

}  // namespace game

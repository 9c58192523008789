#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

/// Writes a fixed text, set in the scene, on the 3D text of its own object when it first runs.
class isimplaka final : public platform::Behaviour {
public:
    std::string yazi;  ///< The text to show.

    void onStart() override;
    static void describe(platform::Describer<isimplaka>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The paint tool's done button: closes the paint panel; the price tag and the cameras stay as they are.
class Done final : public platform::Behaviour {
public:
    platform::Object* ColorTool = nullptr;  ///< Paint tool panel.

    void done();

    static void describe(platform::Describer<Done>& d);
};

}  // namespace game

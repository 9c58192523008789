#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class InputField;
}

namespace game {

/// The plate input field's set-up: limits what can be typed (12 characters, only what a plate can show); the
/// confirm step takes the text it holds.
class InputNumberPlate final : public platform::Behaviour {
public:
    static constexpr int kPlateLength = 12;  ///< Characters a plate text can have.

    platform::InputField* plate = nullptr;  ///< The plate input field.

    void onCreate() override;
    static void describe(platform::Describer<InputNumberPlate>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The driving scene's stance: when it first runs, applies the stance value from the garage to the driven car.
/// The body (the active object named "aracdis") is tilted by the value about x and put at its band position,
/// the inside camera's holder (the active object named "Cam") is raised with the value. A missing object's
/// steps are skipped.
class PeredokIngame final : public platform::Behaviour {
public:
    static constexpr float kCameraRisePerDegree = 0.0025f;  ///< Inside camera height per stance degree, m.

    platform::Object* aracdis = nullptr;    ///< The car body, found by name when the object first runs.
    platform::Object* caminside = nullptr;  ///< The inside camera's holder, found by the name "Cam".

    void onStart() override;
    static void describe(platform::Describer<PeredokIngame>& d);
};

}  // namespace game

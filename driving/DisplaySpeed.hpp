#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

/// The speedometer: writes the car's speed in whole km/h on the label of its own object.
/// Needs: a Label on its own object; the object named "Araba" with its CarControl.
class DisplaySpeed final : public platform::Behaviour {
public:
    platform::Label* text2 = nullptr;  ///< Its own label, taken when it first runs.
    float speed = 0.0f;                ///< Speed read this step, km/h.

    void onStart() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<DisplaySpeed>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// An outside camera that glides towards a point carried by the car, faster the faster the car goes, and always
/// looks at the car. Sits on a camera object that is not a child of the car (else the car would carry it too).
/// Needs: the object named "Araba" with its CarControl (the speed).
class CarCameraFollow final : public platform::Behaviour {
public:
    platform::Object* Player = nullptr;  ///< The car to look at.
    platform::Object* child = nullptr;   ///< The point, attached to the car, that the camera glides towards.
    float speed = 0.0f;                  ///< Glide rate of this step, 1/s: km/h / 7 up to 50 km/h, / 8 above.

    void onStart() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<CarCameraFollow>& d);
};

}  // namespace game

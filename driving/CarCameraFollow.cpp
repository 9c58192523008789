/*
 * Each physics step closes part of the gap between the camera and `child`, then aims the camera at
 * `Player` from its new position. The share closed depends on the speed CarControl publishes, so
 * without that component the step ends before anything moves.
 */
#include "driving/CarCameraFollow.hpp"

#include "driving/CarControl.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace game {

// It moves in physics steps: drawn between them, as the car it follows is.
void CarCameraFollow::onStart() { transform().setInterpolated(true); }

void CarCameraFollow::onPhysicsStep() {
    const platform::Object* car = scene().find("Araba");
    const CarControl* control = car ? car->getComponent<CarControl>() : nullptr;
    if (!present(control, "CarCameraFollow: the object \"Araba\" with its CarControl")) return;
    const float s = control->speed;
    speed = s <= 50.0f ? s / 7.0f : s * 0.125f;
    // At 70 km/h the rate is 8.75, so a 0.02 s step closes 17.5% of the gap; the clamp keeps a
    // long step from overshooting the point.
    const float t = platform::clamp01(platform::time().deltaTime * speed);
    if (present(child, "CarCameraFollow.child")) {
        const platform::Vec3 p = transform().position();
        transform().setPosition(p + (child->transform().position() - p) * t);
    }
    if (present(Player, "CarCameraFollow.Player")) transform().lookAt(Player->transform().position());
}

void CarCameraFollow::describe(platform::Describer<CarCameraFollow>& d) {
    d.field("Player", &CarCameraFollow::Player).field("child", &CarCameraFollow::child);
    d.field("speed", &CarCameraFollow::speed);
}

}  // namespace game

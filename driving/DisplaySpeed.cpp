/*
 * Copies the car's speed from its CarControl every physics step and writes it, rounded, on the
 * label fetched once at start.
 */
#include "driving/DisplaySpeed.hpp"

#include <cmath>
#include <string>

#include "driving/CarControl.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace game {

void DisplaySpeed::onStart() {
    text2 = object().getComponent<platform::Label>();
    present(text2, "DisplaySpeed's label (on its own object)");
}

void DisplaySpeed::onPhysicsStep() {
    // The car is looked up by name again each step, so no pointer to it is kept; without a car or
    // a label the step ends early and `speed` and the text keep their last values.
    const platform::Object* car = scene().find("Araba");
    const CarControl* control = car ? car->getComponent<CarControl>() : nullptr;
    if (!present(control, "DisplaySpeed: the object \"Araba\" with its CarControl") || !text2) return;
    speed = control->speed;
    // Nearest whole number, halves to the even neighbour (the default rounding mode); lrint also gives 0, not -0.
    text2->text = std::to_string(std::lrint(speed));
}

void DisplaySpeed::describe(platform::Describer<DisplaySpeed>& d) {
    d.field("text2", &DisplaySpeed::text2).field("speed", &DisplaySpeed::speed);
}

}  // namespace game

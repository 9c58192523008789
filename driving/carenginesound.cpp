/*
 * Starts the clip once, then turns the car's speed into a playback rate every physics step.
 * `onStart` must find the audio source first; without it the steps change nothing.
 */
#include "driving/carenginesound.hpp"

#include "driving/CarControl.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void carenginesound::onStart() {
    source = object().getComponent<platform::AudioSource>();
    if (!present(source, "carenginesound's audio source (on its own object)")) return;
    // The clip is assigned before `play`, which starts whatever clip the source holds.
    source->clip = work;
    source->play();
}

void carenginesound::onPhysicsStep() {
    const CarControl* control = object().getComponent<CarControl>();
    if (!present(control, "carenginesound: the CarControl on its own object") || !source) return;
    speed = control->speed;
    // 80 km/h gives 0.8. With limits 0.5 and 1.5, 30 km/h gives 0.3 here and 0.5 on the source;
    // the field keeps the 0.3.
    pitch = speed / 100.0f;
    source->pitch = platform::clampf(pitch, speedcontrolmin, speedcontrolmax);
}

void carenginesound::describe(platform::Describer<carenginesound>& d) {
    d.field("work", &carenginesound::work);
    d.field("speedcontrolmin", &carenginesound::speedcontrolmin)
        .field("speedcontrolmax", &carenginesound::speedcontrolmax);
    d.field("source", &carenginesound::source).field("pitch", &carenginesound::pitch);
    d.field("speed", &carenginesound::speed);
}

}  // namespace game

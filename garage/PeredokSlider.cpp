/*
 * Turns the slider's value into the garage body's pose and stores it for the drive. sliderSetting
 * reads the value, lets band pick an entry of the current car's z table, then records the value in
 * passValue and applies the tilt. PeredokIngame later reads passValue and uses the same band edges
 * on the driven body.
 */
#include "garage/PeredokSlider.hpp"

#include <array>

#include "garage/CarSelect.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

namespace {

// The garage body's local z per band, in its mount's units (the Vaz's mount is a tenth, the Niva's a hundredth).
constexpr std::array<float, 4> kVazZ = {7.24f, 7.1f, 6.95f, 6.8f};
constexpr std::array<float, 4> kNivaZ = {72.8f, 71.0f, 70.0f, 69.5f};

}  // namespace

int PeredokSlider::band(float v) {
    if (v <= 2.0f) return 0;
    if (v <= 4.0f) return 1;
    if (v <= 6.0f) return 2;
    if (v <= 8.0f) return 3;
    return -1;
}

void PeredokSlider::sliderSetting() {
    if (!present(peredok, "PeredokSlider.peredok")) return;
    const float v = peredok->value;
    platform::Transform* body = onClickPeredok::aracdis;
    const bool haveBody = present(body, "onClickPeredok.aracdis");
    platform::Vec3 euler;
    if (haveBody) {
        euler = body->eulerAngles();
        const int b = band(v);
        const int car = CarSelect::currentCar;
        // A value of 5 falls in band 2, so z becomes 6.95 for car 0 and 70 for car 1.
        if (b >= 0 && (car == 0 || car == 1))
            body->localPosition.z = (car == 1 ? kNivaZ : kVazZ)[static_cast<std::size_t>(b)];
    }
    // Stored even when the body is missing, so the drive still gets the chosen stance.
    passValue = v;
    if (haveBody) body->setEulerAngles({v, euler.y, euler.z});
}

void PeredokSlider::describe(platform::Describer<PeredokSlider>& d) {
    d.staticField("passValue", &passValue);
    d.field("peredok", &PeredokSlider::peredok).op("sliderSetting", &PeredokSlider::sliderSetting);
}

}  // namespace game

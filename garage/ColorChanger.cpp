/*
 * Previews a paint on the current car and shows or hides the price tag to match. The button
 * methods go through preview, or for white straight to select, which colours the material and
 * rewrites the flags that BuyColor::Buy later reads.
 */
#include "garage/ColorChanger.hpp"

#include "garage/CarSelect.hpp"
#include "garage/Paint.hpp"
#include "platform/core/Registry.hpp"

namespace game {

bool ColorChanger::select(Paint p) {
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return false;
    platform::Material* body = car == 1 ? materialNiva : material;
    if (present(body, car == 1 ? "ColorChanger.materialNiva" : "ColorChanger.material")) body->color = paintColor(p);
    const auto paints = carPaints(car);
    // All five flags are written, not just the new one, so exactly one is 1 afterwards: after red
    // then green, red is back at 0.
    for (Paint x : {Paint::Red, Paint::Black, Paint::Green, Paint::Yellow, Paint::White})
        *paintOf(paints, x).flag = x == p ? 1 : 0;
    return true;
}

void ColorChanger::preview(Paint p) {
    if (!select(p)) return;
    const int owned = *paintOf(carPaints(CarSelect::currentCar), p).owned;
    // Only 0 and 1 move the tag; another stored value leaves it as it was.
    if (owned == 0) setActiveChecked(*this, ColorPrice, true, "ColorChanger.ColorPrice");
    else if (owned == 1) setActiveChecked(*this, ColorPrice, false, "ColorChanger.ColorPrice");
}

void ColorChanger::red() { preview(Paint::Red); }
void ColorChanger::black() { preview(Paint::Black); }
void ColorChanger::green() { preview(Paint::Green); }
void ColorChanger::yellow() { preview(Paint::Yellow); }

// Skips the ownership test and hides the tag even when select finds no known car.
void ColorChanger::white() {
    select(Paint::White);
    setActiveChecked(*this, ColorPrice, false, "ColorChanger.ColorPrice");
}

void ColorChanger::describe(platform::Describer<ColorChanger>& d) {
    d.field("ColorPrice", &ColorChanger::ColorPrice).field("materialNiva", &ColorChanger::materialNiva);
    d.field("material", &ColorChanger::material);
    d.op("red", &ColorChanger::red).op("black", &ColorChanger::black).op("green", &ColorChanger::green);
    d.op("yellow", &ColorChanger::yellow).op("white", &ColorChanger::white);
}

}  // namespace game

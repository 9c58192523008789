/*
 * Applies stored choices to the scene in two stages. `onCreate` sets the quality and paints both
 * cars, whichever is chosen, from static selection and ownership flags. `onStart` then looks up
 * the car objects, applies the control scheme and leaves one car active. Nothing is written back
 * to the stored choices.
 */
#include "driving/controlscene.hpp"

#include "garage/CarSelect.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "progress/ControlScheme.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

namespace {

/// One car's paint: the first selected paint decides (white when it is not owned), then a white selection
/// paints white over anything. With nothing selected the colour is left as it is.
struct PaintChoice {
    // Filled by position: each selection flag is followed by the ownership flag of the same
    // colour, and white has no ownership flag. All are ints, so a swapped pair would still
    // compile.
    int isGreen, green, isYellow, yellow, isRed, red, isBlack, black, isWhite;
};

void applyPaint(const platform::Behaviour& self, platform::Material* m, const PaintChoice& p, const char* what) {
    if (!self.present(m, what)) return;
    using platform::Color;
    // Only the first selected colour counts. With green selected but not owned and red selected
    // and owned, the result is white, because the red branch is never reached.
    if (p.isGreen == 1) m->color = p.green == 1 ? Color::green() : Color::white();
    else if (p.isYellow == 1) m->color = p.yellow == 1 ? Color::yellow() : Color::white();
    else if (p.isRed == 1) m->color = p.red == 1 ? Color::red() : Color::white();
    else if (p.isBlack == 1) m->color = p.black == 1 ? Color::black() : Color::white();
    // Stands outside the chain so that it overrides an owned colour too.
    if (p.isWhite == 1) m->color = Color::white();
}

}  // namespace

void controlscene::onCreate() {
    platform::setQualityLevel(PlayerPrefsDisk::quality);
    using B = PlayerPrefsBoolCoolor;
    using M = PlayerPrefsManager;
    applyPaint(*this, vaz2107,
               {B::isGreen, M::green, B::isYellow, M::yellow, B::isRed, M::red, B::isBlack, M::black, B::isWhite},
               "controlscene.vaz2107");
    // The Niva has its own set of flags, so its paint is independent of the other car's.
    applyPaint(*this, Nivam,
               {B::isGreenN, M::greenNiva, B::isYellowN, M::yellowNiva, B::isRedN, M::redNiva, B::isBlackN,
                M::blackNiva, B::isWhiteN},
               "controlscene.Nivam");
}

void controlscene::onStart() {
    // Both cars are looked up before either is switched off below.
    Vaz = scene().find("|||||==Arabalar==|||");
    Niva = scene().find("Niva");
    applyControlScheme(*this, SteeringWheel, ArrowsHorizontal);
    const int car = CarSelect::currentCar;
    // Any other car number leaves both cars' active state as the scene loaded it.
    if (car != 0 && car != 1) return;
    if (present(Vaz, "controlscene: the object \"|||||==Arabalar==|||\"")) Vaz->setActive(car == 0);
    if (present(Niva, "controlscene: the object \"Niva\"")) Niva->setActive(car == 1);
}

void controlscene::describe(platform::Describer<controlscene>& d) {
    d.field("SteeringWheel", &controlscene::SteeringWheel).field("ArrowsHorizontal", &controlscene::ArrowsHorizontal);
    d.field("Vaz", &controlscene::Vaz).field("Niva", &controlscene::Niva);
    d.field("vaz2107", &controlscene::vaz2107).field("Nivam", &controlscene::Nivam);
}

}  // namespace game

#include "garage/awakemanager.hpp"

#include "garage/Paint.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "progress/PlayerPrefsDisk.hpp"

namespace game {

namespace {

/// The first of green, yellow, red, black that is selected decides: its colour when owned, else white. With
/// none of them selected the material keeps its colour.
void showStoredPaint(const platform::Behaviour& self, platform::Material* m, int car, const char* what) {
    const auto paints = carPaints(car);
    for (Paint p : {Paint::Green, Paint::Yellow, Paint::Red, Paint::Black}) {
        const CarPaint& c = paintOf(paints, p);
        if (*c.flag != 1) continue;
        if (self.present(m, what)) m->color = *c.owned == 1 ? paintColor(p) : platform::Color::white();
        return;
    }
}

}  // namespace

void awakemanager::onStart() {
    platform::setQualityLevel(PlayerPrefsDisk::quality);
    showStoredPaint(*this, vaz2107, 0, "awakemanager.vaz2107");
    showStoredPaint(*this, Niva, 1, "awakemanager.Niva");
    rotateSpeed = kGarageViewSpeed;
}

void awakemanager::onPhysicsStep() {
    player = scene().findWithTag("Player");
    if (!present(player, "awakemanager: the object tagged \"Player\"")) return;
    player->transform().rotate(-(platform::Vec3::up() * rotateSpeed * platform::time().deltaTime));
}

void awakemanager::describe(platform::Describer<awakemanager>& d) {
    d.staticField("rotateSpeed", &rotateSpeed);
    d.field("player", &awakemanager::player).field("vaz2107", &awakemanager::vaz2107);
    d.field("Niva", &awakemanager::Niva);
}

}  // namespace game

#include "driving/DriftInGame.hpp"

#include "garage/CarSelect.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "progress/DriftSelect.hpp"

namespace game {

namespace {

/// Marker height (local y, m) by car and drive mode (1 Drift, 2 Normal, 3 Two-wheel); the raised centre of mass
/// of the Two-wheel mode is what lets the car tip onto two wheels.
constexpr float kHeights[2][3] = {
    {0.2f, 0.2f, 0.4f},     // VAZ-2107
    {-0.5f, -0.5f, 0.12f},  // Niva
};

}  // namespace

void DriftInGame::onCreate() {
    const int car = CarSelect::currentCar;
    const float mode = DriftSelect::drifting;
    int column = -1;
    if (mode == 1.0f) column = 0;
    else if (mode == 2.0f) column = 1;
    else if (mode == 3.0f) column = 2;
    if (column < 0 || (car != 0 && car != 1)) return;
    platform::Object* marker = car == 0 ? centerofMass07 : centerofMassNiva;
    if (!present(marker, car == 0 ? "DriftInGame.centerofMass07" : "DriftInGame.centerofMassNiva")) return;
    platform::Vec3 p = marker->transform().localPosition;
    p.y = kHeights[car][column];
    marker->transform().localPosition = p;
}

void DriftInGame::describe(platform::Describer<DriftInGame>& d) {
    d.field("centerofMass07", &DriftInGame::centerofMass07).field("centerofMassNiva", &DriftInGame::centerofMassNiva);
}

}  // namespace game

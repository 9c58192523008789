#include "garage/PeredokIngame.hpp"

#include <array>

#include "garage/CarSelect.hpp"
#include "garage/PeredokSlider.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace game {

namespace {

// The driving body's local position per band, in its mount's units (a tenth for both cars): the Vaz moves
// only along z, the Niva along y and z.
constexpr std::array<float, 4> kVazZ = {7.24f, 7.1f, 6.95f, 6.8f};
constexpr std::array<float, 4> kNivaY = {1.0f, 2.0f, 3.0f, 4.0f};
constexpr std::array<float, 4> kNivaZ = {0.2f, 0.6f, 1.0f, 1.7f};

}  // namespace

void PeredokIngame::onStart() {
    aracdis = scene().find("aracdis");
    caminside = scene().find("Cam");
    const float v = PeredokSlider::passValue;
    if (present(caminside, "PeredokIngame: the object \"Cam\""))
        caminside->transform().localPosition = {0.0f, v * kCameraRisePerDegree, 0.0f};
    if (!present(aracdis, "PeredokIngame: the object \"aracdis\"")) return;
    platform::Transform& body = aracdis->transform();
    const platform::Vec3 euler = body.eulerAngles();
    body.setEulerAngles({v, euler.y, euler.z});
    const int b = PeredokSlider::band(v);
    if (b < 0) return;
    const auto i = static_cast<std::size_t>(b);
    if (CarSelect::currentCar == 1) {
        body.localPosition.y = kNivaY[i];
        body.localPosition.z = kNivaZ[i];
    } else if (CarSelect::currentCar == 0) {
        body.localPosition.z = kVazZ[i];
    }
}

void PeredokIngame::describe(platform::Describer<PeredokIngame>& d) {
    d.field("aracdis", &PeredokIngame::aracdis).field("caminside", &PeredokIngame::caminside);
}

}  // namespace game

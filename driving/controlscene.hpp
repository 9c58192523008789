#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// The driving scene's set-up: at creation the stored quality and both cars' stored paints; at first run the
/// chosen car and the chosen on-screen control. Needs the car objects named "|||||==Arabalar==|||" (the Vaz)
/// and "Niva", both active when the scene loads.
class controlscene final : public platform::Behaviour {
public:
    platform::Object* SteeringWheel = nullptr;     ///< The on-screen steering wheel.
    platform::Object* ArrowsHorizontal = nullptr;  ///< The on-screen arrow buttons.
    platform::Object* Vaz = nullptr;               ///< Found at first run by name.
    platform::Object* Niva = nullptr;              ///< Found at first run by name.
    platform::Material* vaz2107 = nullptr;         ///< The Vaz's shared body paint.
    platform::Material* Nivam = nullptr;           ///< The Niva's shared body paint.

    void onCreate() override;
    void onStart() override;
    static void describe(platform::Describer<controlscene>& d);
};

}  // namespace game

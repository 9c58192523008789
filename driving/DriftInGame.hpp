#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Sets the height of the driven car's centre-of-mass marker for the drive mode when the driving scene is
/// created (the vehicle controller copies the marker into the body when it first runs). Only the marker's
/// local y changes, and only for car 0 or 1 in drive mode 1, 2 or 3.
class DriftInGame final : public platform::Behaviour {
public:
    platform::Object* centerofMass07 = nullptr;    ///< The VAZ-2107's marker (car 0).
    platform::Object* centerofMassNiva = nullptr;  ///< The Niva's marker (car 1).

    void onCreate() override;

    static void describe(platform::Describer<DriftInGame>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// The rear lights: a pedal's press shows `mat` on both lights, its release turns their own material red
/// (the material is not swapped back). Needs: a Renderer on far1 and on far2.
class arkafar final : public platform::Behaviour {
public:
    platform::Object* far1 = nullptr;   ///< Left rear light.
    platform::Object* far2 = nullptr;   ///< Right rear light.
    platform::Material* mat = nullptr;  ///< The look of a light while the pedal is held.

    /// Bound to the pedal's press.
    void pedalpress();
    /// Bound to the pedal's release.
    void pedalup();

    static void describe(platform::Describer<arkafar>& d);
};

}  // namespace game

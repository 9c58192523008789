#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Scene glue of the driving scene, first in its file: when created, before any behaviour looks the car body
/// "Araba" up by name, it switches off the body of the car that is not driven, so that every such lookup finds
/// the driven car's body (both cars must be active at load for controlscene, which then switches the whole
/// other car off). Any other car index leaves both.
class ChosenCarBody final : public platform::Behaviour {
public:
    platform::Object* VazBody = nullptr;   ///< The Vaz's "Araba".
    platform::Object* NivaBody = nullptr;  ///< The Niva's "Araba".

    void onCreate() override;
    static void describe(platform::Describer<ChosenCarBody>& d);
};

}  // namespace game

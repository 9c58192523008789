#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// The paint tool's reset button: closes the paint panel and its price tag and paints both bodies white,
/// whatever is owned or selected. Flags, ownership and cameras stay; the stored paint shows again at the next
/// scene load.
class ExitCustomize final : public platform::Behaviour {
public:
    platform::Object* ColorTool = nullptr;       ///< Paint tool panel.
    platform::Object* ColorPrice = nullptr;      ///< Paint price tag.
    platform::Material* material = nullptr;      ///< The VAZ-2107's shared body paint.
    platform::Material* materialNiva = nullptr;  ///< The Niva's shared body paint.

    void exitClick();

    static void describe(platform::Describer<ExitCustomize>& d);
};

}  // namespace game

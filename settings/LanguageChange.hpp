#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace game {

/// The language dropdown. Run state: the language index of the menu texts.
/// (The dropdown and the texts arrive with the settings.)
class LanguageChange final : public platform::Behaviour {
public:
    /// 0 English, 1 Azerbaijani, 2 Turkish, 3 Russian.
    static inline int _DropdownValue = 0;

    static void describe(platform::Describer<LanguageChange>& d) { d.staticField("_DropdownValue", &_DropdownValue); }
};

}  // namespace game

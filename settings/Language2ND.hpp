#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Label;
}

namespace game {

/// The drive-mode selection scene's labels: when created, shows the three drive-mode buttons' texts in the
/// language chosen in the garage (LanguageChange::_DropdownValue); an index outside 0..3 leaves the scene's texts.
class Language2ND final : public platform::Behaviour {
public:
    platform::Label* Normal = nullptr;    ///< The Normal button's label.
    platform::Label* Drifting = nullptr;  ///< The Drift button's label.
    platform::Label* Wheel = nullptr;     ///< The Two-wheel button's label.

    void onCreate() override;
    static void describe(platform::Describer<Language2ND>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Dropdown;
class Label;
}  // namespace platform

namespace game {

/// The garage's language dropdown: relabels the settings panel in the chosen language and holds the language
/// index for the run (never stored). Needs a Dropdown on its object, whose options are in language index order.
class LanguageChange final : public platform::Behaviour {
public:
    /// Run state: 0 English, 1 Azerbaijani, 2 Turkish, 3 Russian; any other index relabels nothing.
    static inline int _DropdownValue = 0;

    platform::Label* quality = nullptr;   ///< The quality button's label.
    platform::Label* Controls = nullptr;  ///< The controls button's label.
    platform::Label* Low = nullptr;       ///< The low-quality button's label.
    platform::Label* Med = nullptr;       ///< The medium-quality button's label.
    platform::Label* High = nullptr;      ///< The high-quality button's label.

    /// Takes the dropdown; sets no label (the scene's texts stay until the dropdown changes).
    void onStart() override;
    /// Bound to the dropdown's value change.
    void onDropDownChange();
    static void describe(platform::Describer<LanguageChange>& d);

private:
    platform::Dropdown* m_language = nullptr;  ///< The dropdown on this object, taken at first run.
};

}  // namespace game

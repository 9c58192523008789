/*
 * Labels the drive-mode buttons once, on creation, from the language index that the garage's
 * dropdown left in a static field.
 */
#include "settings/Language2ND.hpp"

#include "platform/core/Messages.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "settings/LanguageChange.hpp"

namespace game {

namespace {

void setText(const platform::Behaviour& self, platform::Label* label, const char* key, int index, const char* what) {
    if (self.present(label, what)) label->text = platform::messages().text(key, index);
}

}  // namespace

void Language2ND::onCreate() {
    const int index = LanguageChange::_DropdownValue;
    // The dropdown's index is kept even when the catalogue refuses it, so it is checked again
    // before the lookup. Index 2, for instance, gives the Turkish texts.
    if (index < 0 || index > 3) return;
    setText(*this, Normal, "mode.normal", index, "Language2ND.Normal");
    setText(*this, Drifting, "mode.drifting", index, "Language2ND.Drifting");
    setText(*this, Wheel, "mode.wheel", index, "Language2ND.Wheel");
}

void Language2ND::describe(platform::Describer<Language2ND>& d) {
    d.field("Normal", &Language2ND::Normal)
        .field("Drifting", &Language2ND::Drifting)
        .field("Wheel", &Language2ND::Wheel);
}

}  // namespace game

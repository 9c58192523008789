#include "settings/LanguageChange.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

namespace {

void setText(const platform::Behaviour& self, platform::Label* label, const char* key, const char* what) {
    if (self.present(label, what)) label->text = platform::tr(key);
}

}  // namespace

void LanguageChange::onStart() { m_language = object().getComponent<platform::Dropdown>(); }

void LanguageChange::onDropDownChange() {
    // The player can change the dropdown in the very frame the garage starts, before the first-run call.
    if (!m_language) m_language = object().getComponent<platform::Dropdown>();
    if (!present(m_language, "LanguageChange's dropdown")) return;
    _DropdownValue = m_language->value;
    platform::logLine("game", std::to_string(_DropdownValue));
    // Every other keyed text of the game follows at once; an index outside 0..3 keeps the language as it was.
    if (!platform::messages().setLanguage(_DropdownValue)) return;
    // The catalogue keeps these five byte for byte: the Russian "low" ends in two spaces and the Russian
    // "medium" starts with a Latin capital C (U+0043).
    setText(*this, quality, "settings.quality", "LanguageChange.quality");
    setText(*this, Controls, "settings.controls", "LanguageChange.Controls");
    setText(*this, Low, "settings.low", "LanguageChange.Low");
    setText(*this, Med, "settings.medium", "LanguageChange.Med");
    setText(*this, High, "settings.high", "LanguageChange.High");
}

void LanguageChange::describe(platform::Describer<LanguageChange>& d) {
    d.field("quality", &LanguageChange::quality).field("Controls", &LanguageChange::Controls);
    d.field("Low", &LanguageChange::Low).field("Med", &LanguageChange::Med).field("High", &LanguageChange::High);
    d.taken("Language", &LanguageChange::m_language);
    d.op("onDropDownChange", &LanguageChange::onDropDownChange);
    d.staticField("_DropdownValue", &_DropdownValue);
}

}  // namespace game

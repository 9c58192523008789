#include "settings/LanguageChange.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Missing.hpp"

namespace game {

namespace {

/// The five settings texts of one language, in the order the labels are set.
struct SettingsTexts {
    const char* quality;
    const char* controls;
    const char* low;
    const char* med;
    const char* high;
};

// By language index. Keep them byte for byte: the Russian "low" ends in two spaces and
// the Russian "medium" starts with a Latin capital C (U+0043) followed by Cyrillic letters.
const SettingsTexts kTexts[] = {
    {"Quality", "Controls", "Low", "Medium", "High"},
    {"Keyfiyyət", "İdarəetmə", "Aşağı", "Orta", "Yüksək"},
    {"Kalite", "Kontrol", "Düşük", "Orta", "Yüksek"},
    {"Качество", "Управление", "Низкий  ", "C" "редний", "Высокая"},
};

void setText(platform::Label* label, const char* text, const char* what) {
    if (present(label, what)) label->text = text;
}

}  // namespace

void LanguageChange::onStart() { m_language = object().getComponent<platform::Dropdown>(); }

void LanguageChange::onDropDownChange() {
    // The player can change the dropdown in the very frame the garage starts, before the first-run call.
    if (!m_language) m_language = object().getComponent<platform::Dropdown>();
    if (!present(m_language, "LanguageChange's dropdown")) return;
    _DropdownValue = m_language->value;
    platform::logLine("game", std::to_string(_DropdownValue));
    if (_DropdownValue < 0 || _DropdownValue > 3) return;
    const SettingsTexts& t = kTexts[_DropdownValue];
    setText(quality, t.quality, "LanguageChange.quality");
    setText(Controls, t.controls, "LanguageChange.Controls");
    setText(Low, t.low, "LanguageChange.Low");
    setText(Med, t.med, "LanguageChange.Med");
    setText(High, t.high, "LanguageChange.High");
}

void LanguageChange::describe(platform::Describer<LanguageChange>& d) {
    d.field("quality", &LanguageChange::quality).field("Controls", &LanguageChange::Controls);
    d.field("Low", &LanguageChange::Low).field("Med", &LanguageChange::Med).field("High", &LanguageChange::High);
    d.op("onDropDownChange", &LanguageChange::onDropDownChange);
    d.staticField("_DropdownValue", &_DropdownValue);
}

}  // namespace game

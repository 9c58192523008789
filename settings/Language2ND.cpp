#include "settings/Language2ND.hpp"

#include "platform/ui/Widgets.hpp"
#include "progress/Missing.hpp"
#include "settings/LanguageChange.hpp"

namespace game {

namespace {

/// The drive-mode texts of one language, in the order the labels are set.
struct ModeTexts {
    const char* normal;
    const char* drifting;
    const char* wheel;
};

// By language index.
const ModeTexts kTexts[] = {
    {"Normal", "Drifting", "2 Wheel"},
    {"Normal", "Avtosh", "2 Təkər"},
    {"Normal", "Drift", "2 Teker"},
    {"Нормальный", "Дрифт", "На двух колесах"},
};

void setText(platform::Label* label, const char* text, const char* what) {
    if (present(label, what)) label->text = text;
}

}  // namespace

void Language2ND::onCreate() {
    const int index = LanguageChange::_DropdownValue;
    if (index < 0 || index > 3) return;
    const ModeTexts& t = kTexts[index];
    setText(Normal, t.normal, "Language2ND.Normal");
    setText(Drifting, t.drifting, "Language2ND.Drifting");
    setText(Wheel, t.wheel, "Language2ND.Wheel");
}

void Language2ND::describe(platform::Describer<Language2ND>& d) {
    d.field("Normal", &Language2ND::Normal).field("Drifting", &Language2ND::Drifting).field("Wheel", &Language2ND::Wheel);
}

}  // namespace game

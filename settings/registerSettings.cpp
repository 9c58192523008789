#include "settings/registerSettings.hpp"

#include "platform/core/Registry.hpp"
#include "settings/LanguageChange.hpp"
#include "settings/MoneyDisplay.hpp"
#include "settings/SettingsButton.hpp"

namespace game {

void registerSettings() {
    platform::Registry& r = platform::Registry::instance();
    r.add<LanguageChange>("LanguageChange");
    r.add<MoneyDisplay>("MoneyDisplay");
    r.add<SettingsButton>("SettingsButton");
    r.add<SettingsExit>("SettingsExit");
    r.add<ControlsClick>("ControlsClick");
}

}  // namespace game

/*
 * Adds the settings behaviours to the platform's one registry, each under a fixed text name that a
 * scene file can give as a component type.
 */
#include "settings/registerSettings.hpp"

#include "platform/core/Registry.hpp"
#include "settings/ControlsChosen.hpp"
#include "settings/Language2ND.hpp"
#include "settings/LanguageChange.hpp"
#include "settings/MoneyDisplay.hpp"
#include "settings/QualityClick.hpp"
#include "settings/SettingsButton.hpp"
#include "settings/SoundSettings.hpp"
#include "settings/WindowMode.hpp"

namespace game {

void registerSettings() {
    platform::Registry& r = platform::Registry::instance();
    // The text is what scenes refer to, so it has to stay the same even if the class is renamed.
    r.add<LanguageChange>("LanguageChange");
    r.add<Language2ND>("Language2ND");
    r.add<MoneyDisplay>("MoneyDisplay");
    r.add<SettingsButton>("SettingsButton");
    r.add<SettingsExit>("SettingsExit");
    r.add<QualityClick>("QualityClick");
    // Low, Mid and High are added one by one, while their common base QualityLevelButton is not,
    // as it has no handler that a button could call.
    r.add<Low>("Low");
    r.add<Mid>("Mid");
    r.add<High>("High");
    r.add<ControlsClick>("ControlsClick");
    r.add<WindowMode>("WindowMode");
    r.add<SoundSettings>("SoundSettings");
    r.add<ControlsChosen>("ControlsChosen");
}

}  // namespace game

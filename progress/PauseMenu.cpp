/*
 * Turns a key press into one step back through the open panels, or into opening the menu when
 * there is nothing to step back from. onFrame picks the step from which panels are active, and
 * m_settingsFromMenu tells settings reached through the menu from settings opened on their own.
 * The menu's buttons share Resume, OpenSettings and CloseSettings with the keys.
 */
#include "progress/PauseMenu.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

bool PauseMenu::isOpen(const platform::Object* o) { return o && o->activeSelf(); }

// Without a settingsExit there is nothing to wait for, so the settings can be closed.
bool PauseMenu::settingsClosable() const { return !settingsExit || settingsExit->activeSelf(); }

// The click's own result is returned, so a click that reports false makes onFrame open the menu
// instead.
bool PauseMenu::leaveMode() {
    auto* button = back ? back->getComponent<platform::Button>() : nullptr;
    return button && button->usable() && button->click();
}

void PauseMenu::onFrame() {
    const platform::Input& in = platform::input();
    using platform::Key;
    if (!in.keyPressedThisFrame(Key::Escape) && !in.keyPressedThisFrame(Key::P) && !in.keyPressedThisFrame(Key::Start))
        return;
    // One panel per press, the innermost first: with help open over the menu, the first press
    // closes help and the second resumes the game.
    if (isOpen(help)) help->setActive(false);
    else if (isOpen(settings) && !settingsClosable()) return;
    else if (isOpen(settings) && m_settingsFromMenu) CloseSettings();
    else if (isOpen(settings)) settings->setActive(false);  // opened on its own (the garage's button)
    else if (isOpen(menu)) Resume();
    else if (!leaveMode()) Open();
}

void PauseMenu::Open() {
    if (!present(menu, "PauseMenu.menu")) return;
    menu->setActive(true);
    if (stopsTime) platform::setPaused(true);
}

void PauseMenu::Resume() {
    if (help) help->setActive(false);
    // Settings opened on their own stay open, because the flag is set only by OpenSettings.
    if (settings && m_settingsFromMenu) settings->setActive(false);
    m_settingsFromMenu = false;
    if (menu) menu->setActive(false);
    if (stopsTime) platform::setPaused(false);
}

void PauseMenu::OpenSettings() {
    if (!present(settings, "PauseMenu.settings")) return;
    // One panel at a time: the settings take the menu's place until they are closed.
    if (menu) menu->setActive(false);
    // The pause is left alone here, so a game paused by Open stays paused while the menu is
    // hidden.
    settings->setActive(true);
    m_settingsFromMenu = true;
}

void PauseMenu::CloseSettings() {
    if (settings) settings->setActive(false);
    m_settingsFromMenu = false;
    // Shows the menu whatever the flag was, so onFrame tests the flag before it calls this.
    if (menu) menu->setActive(true);
}

void PauseMenu::QuitGame() {
    platform::logLine("game", "quit to the desktop");
    platform::quitGame();
}

void PauseMenu::describe(platform::Describer<PauseMenu>& d) {
    d.field("menu", &PauseMenu::menu).field("settings", &PauseMenu::settings).field("help", &PauseMenu::help);
    d.field("settingsExit", &PauseMenu::settingsExit).field("back", &PauseMenu::back);
    d.field("stopsTime", &PauseMenu::stopsTime);
    d.op("Open", &PauseMenu::Open).op("Resume", &PauseMenu::Resume).op("OpenSettings", &PauseMenu::OpenSettings);
    d.op("CloseSettings", &PauseMenu::CloseSettings).op("QuitGame", &PauseMenu::QuitGame);
}

}  // namespace game

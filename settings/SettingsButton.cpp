/*
 * Each click handler switches scene objects on or off through pointers that start out null, and
 * each describe exposes those pointers and the handler by name, so that a scene can set the one
 * and bind a button to the other. Every pointer passes present() before it is used, together with
 * a class.field text that says which one is meant.
 */
#include "settings/SettingsButton.hpp"

#include "platform/core/Registry.hpp"

namespace game {

void SettingsButton::onClickSettings() {
    if (present(SettingsPanel, "SettingsButton.SettingsPanel")) SettingsPanel->setActive(true);
}

void SettingsButton::describe(platform::Describer<SettingsButton>& d) {
    d.field("SettingsPanel", &SettingsButton::SettingsPanel).op("onClickSettings", &SettingsButton::onClickSettings);
}

void SettingsExit::onClickExit() {
    if (present(settingsPanel, "SettingsExit.settingsPanel")) settingsPanel->setActive(false);
}

void SettingsExit::describe(platform::Describer<SettingsExit>& d) {
    d.field("settingsPanel", &SettingsExit::settingsPanel).op("onClickExit", &SettingsExit::onClickExit);
}

void ControlsClick::OnClickControls() {
    if (present(PanelControls, "ControlsClick.PanelControls")) PanelControls->setActive(true);
    // A check of its own, so the exit button is hidden even when the panel is absent.
    if (present(Exit, "ControlsClick.Exit")) Exit->setActive(false);
}

void ControlsClick::describe(platform::Describer<ControlsClick>& d) {
    d.field("PanelControls", &ControlsClick::PanelControls).field("Exit", &ControlsClick::Exit);
    d.op("OnClickControls", &ControlsClick::OnClickControls);
}

}  // namespace game

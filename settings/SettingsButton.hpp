#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The garage's settings button: opens the settings panel.
class SettingsButton final : public platform::Behaviour {
public:
    platform::Object* SettingsPanel = nullptr;  ///< The settings panel.
    void onClickSettings();
    static void describe(platform::Describer<SettingsButton>& d);
};

/// The settings panel's exit button: closes the panel.
class SettingsExit final : public platform::Behaviour {
public:
    platform::Object* settingsPanel = nullptr;  ///< The settings panel.
    void onClickExit();
    static void describe(platform::Describer<SettingsExit>& d);
};

/// The settings panel's controls button: opens the controls sub-panel and hides the exit button until a scheme
/// is chosen.
class ControlsClick final : public platform::Behaviour {
public:
    platform::Object* PanelControls = nullptr;  ///< The controls sub-panel.
    platform::Object* Exit = nullptr;           ///< The settings panel's exit button.
    void OnClickControls();
    static void describe(platform::Describer<ControlsClick>& d);
};

}  // namespace game

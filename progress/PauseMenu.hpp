#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The menu that Esc, P and a controller's Start open: while driving it pauses the game (Resume, Restart,
/// Garage, Settings, Quit to desktop); in the garage it is a small menu with Quit, and the garage keeps running.
/// The same keys step back: they close the key help, then the settings opened from the menu, then the menu,
/// and they leave a mode (the garage's customize mode) before the menu opens.
/// Quitting saves nothing new: every change is stored as it happens.
class PauseMenu final : public platform::Behaviour {
public:
    platform::Object* menu = nullptr;      ///< The menu panel.
    platform::Object* settings = nullptr;  ///< The settings panel the menu's Settings opens (optional).
    platform::Object* help = nullptr;      ///< The key and controller help (optional).
    /// The settings panel's own close button (optional): while a sub-panel hides it (a choice is asked for), Esc
    /// leaves the settings as they are.
    platform::Object* settingsExit = nullptr;
    /// A mode's way back (optional): while this button is shown and usable, Esc clicks it instead of opening
    /// the menu, so the garage's customize mode is left first and the next Esc opens the menu.
    platform::Object* back = nullptr;
    bool stopsTime = true;  ///< Opening the menu pauses the game's time.

    void onFrame() override;
    bool runsWhilePaused() const override { return true; }

    /// Button-bindable.
    void Open();
    void Resume();
    void OpenSettings();
    void CloseSettings();
    void QuitGame();
    static void describe(platform::Describer<PauseMenu>& d);

private:
    static bool isOpen(const platform::Object* o);
    bool settingsClosable() const;
    /// Clicks `back` when it is shown and usable; false when there is no mode to leave.
    bool leaveMode();
    bool m_settingsFromMenu = false;  ///< The open settings panel came from the menu (going back reopens it).
};

}  // namespace game

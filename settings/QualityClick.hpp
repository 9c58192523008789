#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The settings panel's quality button: opens the quality sub-panel and hides the exit and controls buttons
/// while it is open.
class QualityClick final : public platform::Behaviour {
public:
    platform::Object* panelQuality = nullptr;  ///< The quality sub-panel.
    platform::Object* Exit = nullptr;          ///< The settings panel's exit button.
    platform::Object* Control = nullptr;       ///< The button that opens the controls sub-panel.

    /// Button-bindable.
    void onClickQuality();
    static void describe(platform::Describer<QualityClick>& d);
};

/// What the three quality buttons share: apply a level at once, close the quality sub-panel, show the
/// settings panel with its exit and controls buttons again, and store the level.
class QualityLevelButton : public platform::Behaviour {
public:
    platform::Object* QualityPanel = nullptr;   ///< The quality sub-panel.
    platform::Object* SettingsPanel = nullptr;  ///< The settings panel.
    platform::Object* Exit = nullptr;           ///< The settings panel's exit button.
    platform::Object* Control = nullptr;        ///< The button that opens the controls sub-panel.

protected:
    /// `level` 0 low, 1 medium, 2 high; `className` names the fields in missing-object messages.
    void choose(int level, const char* className);

    template <class T>
    static void describeFields(platform::Describer<T>& d) {
        d.field("QualityPanel", &T::QualityPanel).field("SettingsPanel", &T::SettingsPanel);
        d.field("Exit", &T::Exit).field("Control", &T::Control);
    }
};

/// The quality sub-panel's low button: level 0.
class Low final : public QualityLevelButton {
public:
    void onClickLow();  ///< Button-bindable.
    static void describe(platform::Describer<Low>& d);
};

/// The quality sub-panel's medium button: level 1.
class Mid final : public QualityLevelButton {
public:
    void onClickMid();  ///< Button-bindable.
    static void describe(platform::Describer<Mid>& d);
};

/// The quality sub-panel's high button: level 2.
class High final : public QualityLevelButton {
public:
    void onClickHigh();  ///< Button-bindable.
    static void describe(platform::Describer<High>& d);
};

}  // namespace game

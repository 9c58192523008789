#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Label;
class Slider;
}  // namespace platform

namespace game {

/// The master volume and the mute switch, kept in the store ("MasterVolume" 0..100, "Mute" 0 or 1) and applied
/// at once to every sound of the game. On an object that is always active in each scene.
class SoundSettings final : public platform::Behaviour {
public:
    static constexpr const char* kVolumeKey = "MasterVolume";
    static constexpr const char* kMuteKey = "Mute";
    /// Mirrors of the stored values.
    static inline int volume = 100;
    static inline int mute = 0;

    platform::Slider* slider = nullptr;      ///< The volume slider, 0..100 (optional).
    platform::Label* volumeLabel = nullptr;  ///< Shows the volume (optional).
    platform::Label* muteLabel = nullptr;    ///< Shows whether the sound is on (optional).

    void onCreate() override;
    void onFrame() override;
    bool runsWhilePaused() const override { return true; }
    /// Bound to the slider's value change.
    void OnVolumeChanged();
    /// Button-bindable.
    void ToggleMute();
    static void describe(platform::Describer<SoundSettings>& d);

private:
    static void apply();
    void show();
};

}  // namespace game

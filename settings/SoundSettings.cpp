/*
 * Keeps the volume and the mute flag in two statics and turns them into one master gain. onCreate
 * fills the statics from the store; after that each handler changes one of them, writes it to the
 * store, applies it and refreshes the labels.
 */
#include "settings/SoundSettings.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Prefs.hpp"

namespace game {

void SoundSettings::onCreate() {
    const platform::Store& s = platform::store();
    volume = std::clamp(s.getInt(kVolumeKey, 100), 0, 100);
    // Any stored number other than 1 counts as sound on, so the flag is 0 or 1 from here on.
    mute = s.getInt(kMuteKey, 0) == 1 ? 1 : 0;
    if (slider) slider->value = static_cast<float>(volume);  // shown as stored; no change event
    apply();
    show();
}

void SoundSettings::onFrame() { show(); }

void SoundSettings::OnVolumeChanged() {
    if (!slider) return;
    // Rounds before the range check: 49.6 on the slider becomes 50, where a plain cast would give
    // 49.
    volume = std::clamp(static_cast<int>(std::lround(slider->value)), 0, 100);
    prefs::writeInt(kVolumeKey, volume, 100);
    apply();
    show();
}

void SoundSettings::ToggleMute() {
    mute = mute == 1 ? 0 : 1;
    prefs::writeInt(kMuteKey, mute, 0);
    apply();
    show();
}

// A volume of 35 gives a gain of 0.35. Mute forces 0 without touching volume, so unmuting brings
// the old loudness back.
void SoundSettings::apply() { platform::setMasterVolume(mute == 1 ? 0.0f : static_cast<float>(volume) / 100.0f); }

void SoundSettings::show() {
    if (volumeLabel) volumeLabel->text = platform::tr("settings.volume", {{"value", std::to_string(volume)}});
    if (muteLabel) muteLabel->text = platform::tr(mute == 1 ? "settings.sound.off" : "settings.sound.on");
}

void SoundSettings::describe(platform::Describer<SoundSettings>& d) {
    d.field("slider", &SoundSettings::slider).field("volumeLabel", &SoundSettings::volumeLabel);
    d.field("muteLabel", &SoundSettings::muteLabel);
    d.staticField("volume", &SoundSettings::volume).staticField("mute", &SoundSettings::mute);
    d.op("OnVolumeChanged", &SoundSettings::OnVolumeChanged).op("ToggleMute", &SoundSettings::ToggleMute);
}

}  // namespace game

/*
 * Copies the spoiler state between the store and static ints that the whole program shares. Load
 * only reads, and runs whenever an object of the class is created. The update operations go the
 * other way: each hands its own field by reference to prefs::writeInt, which stores it, reads it
 * back and saves. They take no value, so a caller assigns the field first and calls the matching
 * update after it.
 */
#include "progress/PlayerPrefsSpoiler.hpp"

#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Prefs.hpp"

namespace game {

// A key that was never stored gives 0, so a new player owns no spoiler and has none selected. A
// repeated call overwrites fields that were assigned but not yet written.
void PlayerPrefsSpoiler::Load() {
    const platform::Store& s = platform::store();
    spoiler1 = s.getInt("Spoiler1", 0);
    spoiler2 = s.getInt("Spoiler2", 0);
    spoiler3 = s.getInt("Spoiler3", 0);
    spoiler4 = s.getInt("Spoiler4", 0);
    spoiler5 = s.getInt("Spoiler5", 0);
    spoiler1N = s.getInt("Spoiler1N", 0);
    spoiler2N = s.getInt("Spoiler2N", 0);
    spoiler3N = s.getInt("Spoiler3N", 0);
    spoiler4N = s.getInt("Spoiler4N", 0);
    spoiler5N = s.getInt("Spoiler5N", 0);
    spoilerData = s.getInt("SpoilerData", 0);
    spoilerDataN = s.getInt("SpoilerDataN", 0);
}

// Key and default must stay the same as in Load, or the next run would not find what was written
// here. Fitting a newly bought spoiler 3 to the Vaz takes two pairs of steps: spoiler3 = 1,
// UpdateSpoiler3(), then spoilerData = 3, UpdateSpoilerData().
void PlayerPrefsSpoiler::UpdateSpoiler1() { prefs::writeInt("Spoiler1", spoiler1, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler2() { prefs::writeInt("Spoiler2", spoiler2, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler3() { prefs::writeInt("Spoiler3", spoiler3, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler4() { prefs::writeInt("Spoiler4", spoiler4, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler5() { prefs::writeInt("Spoiler5", spoiler5, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler1N() { prefs::writeInt("Spoiler1N", spoiler1N, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler2N() { prefs::writeInt("Spoiler2N", spoiler2N, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler3N() { prefs::writeInt("Spoiler3N", spoiler3N, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler4N() { prefs::writeInt("Spoiler4N", spoiler4N, 0); }
void PlayerPrefsSpoiler::UpdateSpoiler5N() { prefs::writeInt("Spoiler5N", spoiler5N, 0); }
// The selection is a number, not a flag, and is stored as given without being compared with the
// ownership fields.
void PlayerPrefsSpoiler::UpdateSpoilerData() { prefs::writeInt("SpoilerData", spoilerData, 0); }
void PlayerPrefsSpoiler::UpdateSpoilerDataN() { prefs::writeInt("SpoilerDataN", spoilerDataN, 0); }

void PlayerPrefsSpoiler::describe(platform::Describer<PlayerPrefsSpoiler>& d) {
    d.staticField("spoiler1", &spoiler1).staticField("spoiler2", &spoiler2).staticField("spoiler3", &spoiler3);
    d.staticField("spoiler4", &spoiler4).staticField("spoiler5", &spoiler5).staticField("spoiler1N", &spoiler1N);
    d.staticField("spoiler2N", &spoiler2N).staticField("spoiler3N", &spoiler3N);
    d.staticField("spoiler4N", &spoiler4N).staticField("spoiler5N", &spoiler5N);
    d.staticField("spoilerData", &spoilerData).staticField("spoilerDataN", &spoilerDataN);
    d.op("UpdateSpoiler1", &UpdateSpoiler1).op("UpdateSpoiler2", &UpdateSpoiler2);
    d.op("UpdateSpoiler3", &UpdateSpoiler3).op("UpdateSpoiler4", &UpdateSpoiler4);
    d.op("UpdateSpoiler5", &UpdateSpoiler5).op("UpdateSpoiler1N", &UpdateSpoiler1N);
    d.op("UpdateSpoiler2N", &UpdateSpoiler2N).op("UpdateSpoiler3N", &UpdateSpoiler3N);
    d.op("UpdateSpoiler4N", &UpdateSpoiler4N).op("UpdateSpoiler5N", &UpdateSpoiler5N);
    d.op("UpdateSpoilerData", &UpdateSpoilerData).op("UpdateSpoilerDataN", &UpdateSpoilerDataN).op("Load", &Load);
}

}  // namespace game

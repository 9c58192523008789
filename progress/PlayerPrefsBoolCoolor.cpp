/*
 * Keeps the paint selection flags in static fields and moves them to and from the store. Load
 * fills all the fields at once, while each Update method writes one field under its own key. The
 * usual order for a change is to set the field first and then call its Update method, which takes
 * the value from the field.
 */
#include "progress/PlayerPrefsBoolCoolor.hpp"

#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Prefs.hpp"

namespace game {

// Overwrites every flag from the store, so a field changed without its Update call falls back to
// the stored value, or to 0 when the key is absent.
void PlayerPrefsBoolCoolor::Load() {
    const platform::Store& s = platform::store();
    isRed = s.getInt("IsRed", 0);
    isWhite = s.getInt("IsWhite", 0);
    isBlack = s.getInt("IsBlack", 0);
    isGreen = s.getInt("IsGreen", 0);
    isYellow = s.getInt("IsYellow", 0);
    // The N suffix marks the second car's flags; the two sets are independent.
    isRedN = s.getInt("IsRedN", 0);
    isWhiteN = s.getInt("IsWhiteN", 0);
    isBlackN = s.getInt("IsBlackN", 0);
    isGreenN = s.getInt("IsGreenN", 0);
    isYellowN = s.getInt("IsYellowN", 0);
}

// The last argument repeats the default that Load uses for this key; change the two together.
void PlayerPrefsBoolCoolor::UpdateIsRed() { prefs::writeInt("IsRed", isRed, 0); }
void PlayerPrefsBoolCoolor::UpdateIsWhite() { prefs::writeInt("IsWhite", isWhite, 0); }
// The method name has no s after the I, but the key is still IsBlack, the one Load reads.
void PlayerPrefsBoolCoolor::UpdateIBlack() { prefs::writeInt("IsBlack", isBlack, 0); }
void PlayerPrefsBoolCoolor::UpdateIsGreen() { prefs::writeInt("IsGreen", isGreen, 0); }
void PlayerPrefsBoolCoolor::UpdateIsYellow() { prefs::writeInt("IsYellow", isYellow, 0); }
void PlayerPrefsBoolCoolor::UpdateIsRedN() { prefs::writeInt("IsRedN", isRedN, 0); }
void PlayerPrefsBoolCoolor::UpdateIsWhiteN() { prefs::writeInt("IsWhiteN", isWhiteN, 0); }
void PlayerPrefsBoolCoolor::UpdateIBlackN() { prefs::writeInt("IsBlackN", isBlackN, 0); }
void PlayerPrefsBoolCoolor::UpdateIsGreenN() { prefs::writeInt("IsGreenN", isGreenN, 0); }
void PlayerPrefsBoolCoolor::UpdateIsYellowN() { prefs::writeInt("IsYellowN", isYellowN, 0); }

void PlayerPrefsBoolCoolor::describe(platform::Describer<PlayerPrefsBoolCoolor>& d) {
    d.staticField("isRed", &isRed).staticField("isWhite", &isWhite).staticField("isBlack", &isBlack);
    d.staticField("isGreen", &isGreen).staticField("isYellow", &isYellow).staticField("isRedN", &isRedN);
    d.staticField("isWhiteN", &isWhiteN).staticField("isBlackN", &isBlackN).staticField("isGreenN", &isGreenN);
    d.staticField("isYellowN", &isYellowN);
    // These names are strings matched at run time, so UpdateIBlack has to keep its spelling here
    // for existing bindings to find it.
    d.op("UpdateIsRed", &UpdateIsRed).op("UpdateIsWhite", &UpdateIsWhite).op("UpdateIBlack", &UpdateIBlack);
    d.op("UpdateIsGreen", &UpdateIsGreen).op("UpdateIsYellow", &UpdateIsYellow).op("UpdateIsRedN", &UpdateIsRedN);
    d.op("UpdateIsWhiteN", &UpdateIsWhiteN).op("UpdateIBlackN", &UpdateIBlackN);
    d.op("UpdateIsGreenN", &UpdateIsGreenN).op("UpdateIsYellowN", &UpdateIsYellowN).op("Load", &Load);
}

}  // namespace game

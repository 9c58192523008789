/*
 * Keeps the coin balance, the Niva flag, the paint flags of both cars and the plate text in static
 * fields backed by the store. Other code, such as Hack, changes a field directly and then calls
 * the matching Update method, which writes that one value. Load goes the other way and refreshes
 * everything at once.
 */
#include "progress/PlayerPrefsManager.hpp"

#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Prefs.hpp"

namespace game {

// Discards field changes that were not written: coins added to money without UpdateCoins are gone
// after the next Load.
void PlayerPrefsManager::Load() {
    const platform::Store& s = platform::store();
    money = s.getInt("Money", 0);
    // The field name differs from its key: test1 is stored as Niva, and UpdateNiva writes it.
    test1 = s.getInt("Niva", 0);
    // There is no key for white here, although PlayerPrefsBoolCoolor has a white selection flag
    // for each car.
    red = s.getInt("Red", 0);
    black = s.getInt("Black", 0);
    green = s.getInt("Green", 0);
    yellow = s.getInt("Yellow", 0);
    redNiva = s.getInt("RedNiva", 0);
    blackNiva = s.getInt("BlackNiva", 0);
    greenNiva = s.getInt("GreenNiva", 0);
    yellowNiva = s.getInt("YellowNiva", 0);
    // The one text value; an absent key gives kDefaultPlate.
    plateNumber = s.getText("Plate", kDefaultPlate);
}

// Writes money as it stands, so the sum must be done first, through coinsPlus, which keeps it from
// wrapping.
void PlayerPrefsManager::UpdateCoins() { prefs::writeInt("Money", money, 0); }
void PlayerPrefsManager::UpdateNiva() { prefs::writeInt("Niva", test1, 0); }
void PlayerPrefsManager::UpdateRed() { prefs::writeInt("Red", red, 0); }
void PlayerPrefsManager::UpdateBlack() { prefs::writeInt("Black", black, 0); }
void PlayerPrefsManager::UpdateGreen() { prefs::writeInt("Green", green, 0); }
void PlayerPrefsManager::UpdateYellow() { prefs::writeInt("Yellow", yellow, 0); }
void PlayerPrefsManager::UpdateRedNiva() { prefs::writeInt("RedNiva", redNiva, 0); }
void PlayerPrefsManager::UpdateBlackNiva() { prefs::writeInt("BlackNiva", blackNiva, 0); }
void PlayerPrefsManager::UpdateGreenNiva() { prefs::writeInt("GreenNiva", greenNiva, 0); }
void PlayerPrefsManager::UpdateYellowNiva() { prefs::writeInt("YellowNiva", yellowNiva, 0); }
// Uses the same kDefaultPlate as Load, so both agree on what an absent key stands for.
void PlayerPrefsManager::UpdatePlate() { prefs::writeText("Plate", plateNumber, kDefaultPlate); }

void PlayerPrefsManager::describe(platform::Describer<PlayerPrefsManager>& d) {
    // Registered under the field names, not the store keys: a lookup by name has to ask for money
    // or test1, not Money or Niva.
    d.staticField("money", &money).staticField("test1", &test1).staticField("red", &red);
    d.staticField("black", &black).staticField("green", &green).staticField("yellow", &yellow);
    d.staticField("redNiva", &redNiva).staticField("blackNiva", &blackNiva).staticField("greenNiva", &greenNiva);
    d.staticField("yellowNiva", &yellowNiva).staticField("plateNumber", &plateNumber);
    d.op("UpdateCoins", &UpdateCoins).op("UpdateNiva", &UpdateNiva).op("UpdateRed", &UpdateRed);
    d.op("UpdateBlack", &UpdateBlack).op("UpdateGreen", &UpdateGreen).op("UpdateYellow", &UpdateYellow);
    d.op("UpdateRedNiva", &UpdateRedNiva).op("UpdateBlackNiva", &UpdateBlackNiva);
    d.op("UpdateGreenNiva", &UpdateGreenNiva).op("UpdateYellowNiva", &UpdateYellowNiva);
    d.op("UpdatePlate", &UpdatePlate).op("Load", &Load);
}

}  // namespace game

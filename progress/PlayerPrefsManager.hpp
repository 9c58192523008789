#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"

namespace game {

/// Mirror of the stored coins, Niva ownership, paint ownership of both cars and the number plate.
/// Loads every key when its object is created (the garage holds one). To change a value: assign the mirror
/// field, then call its update operation, which writes it through and saves the store.
class PlayerPrefsManager final : public platform::Behaviour {
public:
    static inline int money = 0;            ///< Coins ("Money").
    static inline int test1 = 0;            ///< Niva owned, 0/1 ("Niva").
    static inline int red = 0;              ///< Vaz owns red paint ("Red").
    static inline int black = 0;            ///< "Black"
    static inline int green = 0;            ///< "Green"
    static inline int yellow = 0;           ///< "Yellow"
    static inline int redNiva = 0;          ///< Niva owns red paint ("RedNiva").
    static inline int blackNiva = 0;        ///< "BlackNiva"
    static inline int greenNiva = 0;        ///< "GreenNiva"
    static inline int yellowNiva = 0;       ///< "YellowNiva"
    static inline std::string plateNumber;  ///< Plate text ("Plate", default "00-JJ-000").

    static constexpr const char* kDefaultPlate = "00-JJ-000";

    void onCreate() override { Load(); }
    /// Reads the keys in table order into the mirror fields; neither writes nor saves.
    static void Load();

    static void UpdateCoins();
    static void UpdateNiva();
    static void UpdateRed();
    static void UpdateBlack();
    static void UpdateGreen();
    static void UpdateYellow();
    static void UpdateRedNiva();
    static void UpdateBlackNiva();
    static void UpdateGreenNiva();
    static void UpdateYellowNiva();
    static void UpdatePlate();

    static void describe(platform::Describer<PlayerPrefsManager>& d);
};

}  // namespace game

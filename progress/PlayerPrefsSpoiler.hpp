#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Mirror of spoiler ownership and the selected spoiler (0 = none, 1..5) of both cars. Loads when its object is
/// created.
class PlayerPrefsSpoiler final : public platform::Behaviour {
public:
    static inline int spoiler1 = 0;      ///< "Spoiler1": Vaz owns spoiler 1.
    static inline int spoiler2 = 0;      ///< "Spoiler2"
    static inline int spoiler3 = 0;      ///< "Spoiler3"
    static inline int spoiler4 = 0;      ///< "Spoiler4"
    static inline int spoiler5 = 0;      ///< "Spoiler5"
    static inline int spoiler1N = 0;     ///< "Spoiler1N": Niva owns spoiler 1.
    static inline int spoiler2N = 0;     ///< "Spoiler2N"
    static inline int spoiler3N = 0;     ///< "Spoiler3N"
    static inline int spoiler4N = 0;     ///< "Spoiler4N"
    static inline int spoiler5N = 0;     ///< "Spoiler5N"
    static inline int spoilerData = 0;   ///< "SpoilerData": Vaz's selected spoiler.
    static inline int spoilerDataN = 0;  ///< "SpoilerDataN": Niva's selected spoiler.

    void onCreate() override { Load(); }
    static void Load();

    static void UpdateSpoiler1();
    static void UpdateSpoiler2();
    static void UpdateSpoiler3();
    static void UpdateSpoiler4();
    static void UpdateSpoiler5();
    static void UpdateSpoiler1N();
    static void UpdateSpoiler2N();
    static void UpdateSpoiler3N();
    static void UpdateSpoiler4N();
    static void UpdateSpoiler5N();
    static void UpdateSpoilerData();
    static void UpdateSpoilerDataN();

    static void describe(platform::Describer<PlayerPrefsSpoiler>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Mirror of the paint selection flags of both cars (1 = this paint is the car's chosen paint). Loads when its
/// object is created. The paint buttons set these fields; leaving customize mode writes them through.
class PlayerPrefsBoolCoolor final : public platform::Behaviour {
public:
    static inline int isRed = 0;      ///< "IsRed"
    static inline int isWhite = 0;    ///< "IsWhite"
    static inline int isBlack = 0;    ///< "IsBlack"
    static inline int isGreen = 0;    ///< "IsGreen"
    static inline int isYellow = 0;   ///< "IsYellow"
    static inline int isRedN = 0;     ///< "IsRedN"
    static inline int isWhiteN = 0;   ///< "IsWhiteN"
    static inline int isBlackN = 0;   ///< "IsBlackN"
    static inline int isGreenN = 0;   ///< "IsGreenN"
    static inline int isYellowN = 0;  ///< "IsYellowN"

    void onCreate() override { Load(); }
    static void Load();

    static void UpdateIsRed();
    static void UpdateIsWhite();
    static void UpdateIBlack();
    static void UpdateIsGreen();
    static void UpdateIsYellow();
    static void UpdateIsRedN();
    static void UpdateIsWhiteN();
    static void UpdateIBlackN();
    static void UpdateIsGreenN();
    static void UpdateIsYellowN();

    static void describe(platform::Describer<PlayerPrefsBoolCoolor>& d);
};

}  // namespace game

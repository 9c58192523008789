#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The garage's spoiler objects of both cars, found by tag when the garage is created (run state; null when no
/// active object carried the tag, so all ten must be active as the garage loads). At first run the Vaz shows
/// its stored spoiler; the Niva keeps its scene state until CarBuy.onClickNiva.
class SpoilerGameObjects final : public platform::Behaviour {
public:
    static inline platform::Object* spoiler1 = nullptr;   ///< Spoiler 1 of the Vaz
    static inline platform::Object* spoiler2 = nullptr;   ///< Spoiler 2 of the Vaz
    static inline platform::Object* spoiler3 = nullptr;   ///< Spoiler 3 of the Vaz
    static inline platform::Object* spoiler4 = nullptr;   ///< Spoiler 4 of the Vaz
    static inline platform::Object* spoiler5 = nullptr;   ///< Spoiler 5 of the Vaz
    static inline platform::Object* spoiler1N = nullptr;  ///< Spoiler 1 of the Niva
    static inline platform::Object* spoiler2N = nullptr;  ///< Spoiler 2 of the Niva
    static inline platform::Object* spoiler3N = nullptr;  ///< Spoiler 3 of the Niva
    static inline platform::Object* spoiler4N = nullptr;  ///< Spoiler 4 of the Niva
    static inline platform::Object* spoiler5N = nullptr;  ///< Spoiler 5 of the Niva

    void onCreate() override;
    void onStart() override;
    static void describe(platform::Describer<SpoilerGameObjects>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The driving scene's spoilers: when created, finds the ten by tag (the car not driven may be hidden, so its
/// references can stay null) and shows the current car's stored spoiler. The scene's values of the references
/// are overwritten by the finds.
class SpoilerInGame final : public platform::Behaviour {
public:
    platform::Object* spoiler1 = nullptr;
    platform::Object* spoiler2 = nullptr;
    platform::Object* spoiler3 = nullptr;
    platform::Object* spoiler4 = nullptr;
    platform::Object* spoiler5 = nullptr;
    platform::Object* spoiler1N = nullptr;
    platform::Object* spoiler2N = nullptr;
    platform::Object* spoiler3N = nullptr;
    platform::Object* spoiler4N = nullptr;
    platform::Object* spoiler5N = nullptr;

    void onCreate() override;
    static void describe(platform::Describer<SpoilerInGame>& d);
};

}  // namespace game

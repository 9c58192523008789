#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"

namespace platform {
class Text3D;
}

namespace game {

/// Shows the stored plate on the garage's four plate texts when it first runs (the progress is loaded at
/// creation, before).
class AwakeCarPlateCheck final : public platform::Behaviour {
public:
    platform::Text3D* textFront = nullptr;
    platform::Text3D* textBack = nullptr;
    platform::Text3D* textFront2 = nullptr;
    platform::Text3D* textBack2 = nullptr;

    void onStart() override;
    static void describe(platform::Describer<AwakeCarPlateCheck>& d);
};

/// Writes `text` on the four plate texts, in the order given; a missing one is reported under `self`'s scene and
/// path (as textFront, textBack, textFront2 or textBack2) and skipped.
void showPlate(const platform::Behaviour& self, platform::Text3D* front, platform::Text3D* back,
               platform::Text3D* front2, platform::Text3D* back2, const std::string& text);

}  // namespace game

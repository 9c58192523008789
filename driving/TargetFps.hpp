#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Switches vertical sync off and sets the frame-rate target when it first runs; it holds for the rest of the run.
class TargetFps final : public platform::Behaviour {
public:
    int targetFrameRate = 60;  ///< Frames per second.

    void onStart() override;
    static void describe(platform::Describer<TargetFps>& d);
};

}  // namespace game

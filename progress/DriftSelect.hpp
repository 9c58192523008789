#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The drive-mode buttons: set the drive mode, then request the driving scene (the next build index).
class DriftSelect final : public platform::Behaviour {
public:
    /// Drive mode: 1 Drift, 2 Normal, 3 Two-wheel, 0 none chosen yet.
    static inline float drifting = 0.0f;

    void onClickDrift();
    void onClickNormal();
    void onClick2Wheel();

    static void describe(platform::Describer<DriftSelect>& d);

private:
    static void choose(float mode);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

/// Lets its object wander slowly about where it stood at first run: every 2 s a new target up to 2 m off in
/// x and y, approached by a fixed share of the remaining distance each frame (so the speed follows the frame
/// rate). Meant for the garage camera.
class cameramove final : public platform::Behaviour {
public:
    void onStart() override;
    void onFrame() override;
    /// Picks the next target round the origin; run by the repeating timer.
    void ChangeTarget();

    static void describe(platform::Describer<cameramove>& d);

private:
    platform::Vec3 origin;  ///< World position at first run, m.
    platform::Vec3 target;  ///< World point moved towards, m; (0, 0, 0) until the first pick.
    float ratio = 0.01f;    ///< Share of the remaining distance covered per frame, 0..1.
};

}  // namespace game

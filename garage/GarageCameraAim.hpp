#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Object;
}

namespace game {

/// Scene glue for the garage's main camera: keeps it aimed at a point of the turntable while `cameramove`
/// lets it wander, so the car stays framed wherever the camera drifts. Put it after `cameramove` on the same
/// object, so that it aims from the position of this frame.
class GarageCameraAim final : public platform::Behaviour {
public:
    platform::Object* target = nullptr;  ///< Aimed at; nothing happens without it.
    platform::Vec3 offset;               ///< Aim point relative to the target's world position, m.

    void onStart() override { aim(); }
    void onFrame() override { aim(); }

    static void describe(platform::Describer<GarageCameraAim>& d);

private:
    void aim();
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/render/Camera.hpp"

namespace game {

/// The on-screen camera button: `change` moves between the inside view and the outside views. The enabled flags
/// are shared with the vehicle controller, which picks between the two outside cameras by itself.
/// Needs: objects named "Carbehindcamera", "CarInsideCamera" and "carfrontcamera", each with a Camera.
class ToogleCamera final : public platform::Behaviour {
public:
    platform::Camera* cam1 = nullptr;  ///< "Carbehindcamera", found when it first runs.
    platform::Camera* cam2 = nullptr;  ///< "CarInsideCamera"
    platform::Camera* cam3 = nullptr;  ///< "carfrontcamera"

    void onStart() override;
    /// Bound to the camera button.
    void change();

    static void describe(platform::Describer<ToogleCamera>& d);
};

}  // namespace game

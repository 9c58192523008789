#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// The garage's set-up and its turntable: at first run the stored quality level and both cars' stored paints
/// (white for a selected paint that is not owned; a white selection leaves the material as it is); every
/// physics step it turns the object tagged "Player" about its own vertical axis. Run state: the turntable speed.
class awakemanager final : public platform::Behaviour {
public:
    static constexpr float kGarageViewSpeed = 4.0f;  ///< Turntable speed while the garage view is shown, °/s.
    /// Turntable speed, degrees per second: 0 at program start and in customize mode, 4 in the garage view.
    static inline float rotateSpeed = 0.0f;

    platform::Object* player = nullptr;     ///< The object tagged "Player", found anew every physics step.
    platform::Material* vaz2107 = nullptr;  ///< The VAZ-2107's shared body paint.
    platform::Material* Niva = nullptr;     ///< The Niva's shared body paint.

    void onStart() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<awakemanager>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace game {

/// On a trigger zone: whenever a collider enters it, the destination marker is put at `isinlanma` and the
/// moved object onto the marker. A moved rigid body keeps its rotation and velocity.
class reteleporter final : public platform::Behaviour {
public:
    platform::Object* isinlanmanoktasi = nullptr;  ///< The marker of the destination.
    platform::Object* isinlanan = nullptr;         ///< The object that is moved.
    platform::Vec3 isinlanma;                      ///< The destination, world, m.

    void onTriggerEnter(platform::Component& otherCollider) override;
    static void describe(platform::Describer<reteleporter>& d);
};

}  // namespace game

#pragma once

// Engine-internal links between the physics components and the world of their scene (no library types here).

namespace platform {
class Scene;
namespace physics::detail {

/// Something that shapes the world changed in `scene` (activation, colliders, kinematic flag, centre of mass):
/// its world rebuilds its bodies before the next step. A scene without a world ignores it.
void structureChanged(const Scene& scene);

}  // namespace physics::detail
}  // namespace platform

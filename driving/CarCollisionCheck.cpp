/*
 * Changes the look of a wall when the car starts touching it, choosing the material from the speed
 * CarControl last published. A missing reference ends the handling or skips the swap, and the wall
 * keeps its look.
 */
#include "driving/CarCollisionCheck.hpp"

#include "driving/CarControl.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Renderer.hpp"

namespace game {

void CarCollisionCheck::onCollisionBegin(const platform::Collision& c) {
    platform::Object* araba = scene().find("Araba");
    CarControl* control = araba ? araba->getComponent<CarControl>() : nullptr;
    if (!present(control, "CarCollisionCheck: CarControl on the object \"Araba\"")) return;
    // Stored before the tag test, so a contact with something other than a wall updates it too.
    speed = control->speed;
    if (!c.otherObject || c.otherObject->tag() != "Walls") return;
    platform::Renderer* wall = c.otherObject->getComponent<platform::Renderer>();
    if (!present(wall, "CarCollisionCheck: the renderer of a wall")) return;
    // The higher threshold is tested first: 50 breaks, 49.9 cracks and 29.9 changes nothing.
    if (speed >= kBreakKmh) {
        if (present(HardBroke, "CarCollisionCheck.HardBroke")) wall->setSharedMaterial(HardBroke);
    } else if (speed >= kCrackKmh) {
        const platform::Material* shown = wall->shownMaterial();
        if ((!shown || shown->name() != kCrackedName) && present(lowBroke, "CarCollisionCheck.lowBroke"))
            wall->setSharedMaterial(lowBroke);
    }
}

void CarCollisionCheck::describe(platform::Describer<CarCollisionCheck>& d) {
    d.field("lowBroke", &CarCollisionCheck::lowBroke).field("HardBroke", &CarCollisionCheck::HardBroke);
    d.field("speed", &CarCollisionCheck::speed);
}

}  // namespace game

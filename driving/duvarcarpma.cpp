/*
 * Assigns one shared material to a list of objects, once, at creation. A gap in the list costs
 * only its own entry.
 */
#include "driving/duvarcarpma.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Renderer.hpp"

namespace game {

void duvarcarpma::onCreate() {
    if (!present(normalduvar, "duvarcarpma.normalduvar")) return;
    // Without a material the loop never starts; an empty entry or a wall without a renderer is
    // passed over and the next ones still get theirs.
    for (platform::Object* wall : duvar) {
        if (!present(wall, "duvarcarpma.duvar (an empty entry)")) continue;
        platform::Renderer* r = wall->getComponentInChildren<platform::Renderer>();
        if (present(r, "duvarcarpma.duvar: a renderer on a listed wall")) r->setSharedMaterial(normalduvar);
    }
}

void duvarcarpma::describe(platform::Describer<duvarcarpma>& d) {
    d.field("duvar", &duvarcarpma::duvar).field("normalduvar", &duvarcarpma::normalduvar);
}

}  // namespace game

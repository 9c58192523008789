/*
 * Changes the look of two lights on pedal events. A press assigns a whole material to each
 * renderer, a release only recolours the material the renderer then has. Both go through
 * `lightRenderer`, so one missing light does not stop the other.
 */
#include "driving/arkafar.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Renderer.hpp"

namespace game {

namespace {

// A null light and a light without a Renderer both end as a null result reported under `what`,
// which callers skip.
platform::Renderer* lightRenderer(const platform::Behaviour& self, platform::Object* light, const char* what) {
    platform::Renderer* r = light ? light->getComponent<platform::Renderer>() : nullptr;
    return self.present(r, what) ? r : nullptr;
}

}  // namespace

void arkafar::pedalpress() {
    if (!present(mat, "arkafar.mat")) return;
    for (platform::Renderer* r : {lightRenderer(*this, far1, "arkafar.far1 with a Renderer"),
                                  lightRenderer(*this, far2, "arkafar.far2 with a Renderer")})
        if (r) r->setSharedMaterial(mat);
}

// Does not need `mat`, so a release still colours the lights when a press had no material to show.
void arkafar::pedalup() {
    for (platform::Renderer* r : {lightRenderer(*this, far1, "arkafar.far1 with a Renderer"),
                                  lightRenderer(*this, far2, "arkafar.far2 with a Renderer")})
        if (r) r->material().color = platform::Color::red();
}

void arkafar::describe(platform::Describer<arkafar>& d) {
    d.field("far1", &arkafar::far1).field("far2", &arkafar::far2).field("mat", &arkafar::mat);
    d.op("pedalpress", &arkafar::pedalpress).op("pedalup", &arkafar::pedalup);
}

}  // namespace game

/*
 * Registers static state of four garage classes by name and address, with no per-object fields or
 * operations. These values have static storage, so they outlive the garage's objects and a scene
 * change does not reset them by itself.
 */
#include "garage/Customize.hpp"
#include "garage/PeredokSlider.hpp"
#include "garage/awakemanager.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/render/Camera.hpp"

// The run-state statics of the garage's classes, as scripts and relaunch see them.
namespace game {

void Customize::describe(platform::Describer<Customize>& d) {
    d.staticField("VazLeft", &VazLeft).staticField("NivaLeft", &NivaLeft).staticField("VazFront", &VazFront);
    d.staticField("NivaFront", &NivaFront).staticField("spoilerVaz", &spoilerVaz);
    d.staticField("spoilerNiva", &spoilerNiva);
}

void PeredokSlider::describe(platform::Describer<PeredokSlider>& d) { d.staticField("passValue", &passValue); }
void awakemanager::describe(platform::Describer<awakemanager>& d) { d.staticField("rotateSpeed", &rotateSpeed); }
// The transform that PeredokSlider::sliderSetting moves and tilts.
void onClickPeredok::describe(platform::Describer<onClickPeredok>& d) { d.staticField("aracdis", &aracdis); }

}  // namespace game

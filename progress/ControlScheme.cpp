/*
 * Applies the static choices held by loadscreensteer and loadscreenwithbutton to the two on-screen
 * controls.
 */
#include "progress/ControlScheme.hpp"

#include "progress/loadscreensteer.hpp"
#include "progress/loadscreenwithbutton.hpp"

namespace game {

namespace {
// A null object is reported under the name given and skipped, so the other control is still
// switched.
void setActive(const platform::Behaviour& self, platform::Object* o, bool on, const char* what) {
    if (self.present(o, what)) o->setActive(on);
}
}  // namespace

void applyControlScheme(const platform::Behaviour& self, platform::Object* steeringWheel, platform::Object* arrows) {
    const char* wheelName = "SteeringWheel";
    const char* arrowsName = "ArrowsHorizontal";
    if (loadscreensteer::control == 1.0f) {
        setActive(self, steeringWheel, true, wheelName);
        setActive(self, arrows, false, arrowsName);
    }
    // Not an else: with control 1 and control2 2 both blocks run, and this later one leaves the
    // arrows showing.
    if (loadscreenwithbutton::control2 == 2.0f) {
        setActive(self, steeringWheel, false, wheelName);
        setActive(self, arrows, true, arrowsName);
    }
}

}  // namespace game

#include "progress/ControlScheme.hpp"

#include <string>

#include "progress/Missing.hpp"
#include "progress/loadscreensteer.hpp"
#include "progress/loadscreenwithbutton.hpp"

namespace game {

namespace {
void setActive(platform::Object* o, bool on, const std::string& what) {
    if (present(o, what.c_str())) o->setActive(on);
}
}  // namespace

void applyControlScheme(platform::Object* steeringWheel, platform::Object* arrows, const char* who) {
    const std::string wheelName = std::string(who) + ".SteeringWheel";
    const std::string arrowsName = std::string(who) + ".ArrowsHorizontal";
    if (loadscreensteer::control == 1.0f) {
        setActive(steeringWheel, true, wheelName);
        setActive(arrows, false, arrowsName);
    }
    if (loadscreenwithbutton::control2 == 2.0f) {
        setActive(steeringWheel, false, wheelName);
        setActive(arrows, true, arrowsName);
    }
}

}  // namespace game

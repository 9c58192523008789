#include "progress/quit.hpp"

#include "garage/CarSelect.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "progress/loadscreensteer.hpp"
#include "progress/loadscreenwithbutton.hpp"

namespace game {

void quit::quitt() {
    platform::loadScene("mainmenu");
    // The garage is created after this returns, so it opens on the Vaz with no control scheme chosen.
    loadscreensteer::control = 0.0f;
    loadscreenwithbutton::control2 = 0.0f;
    CarSelect::currentCar = 0;
}

void quit::describe(platform::Describer<quit>& d) { d.op("quitt", &quit::quitt); }

}  // namespace game

/*
 * Adds the behaviours of this part of the game to the one shared registry, each under a string
 * equal to its class name.
 */
#include "progress/registerProgress.hpp"

#include "platform/core/Registry.hpp"
#include "progress/DriftSelect.hpp"
#include "progress/CheatsOnly.hpp"
#include "progress/Hack.hpp"
#include "progress/ModeSelectBack.hpp"
#include "progress/PauseMenu.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"
#include "progress/ProgressBanner.hpp"
#include "progress/ResetTest.hpp"
#include "progress/loadscreensteer.hpp"
#include "progress/loadscreenwithbutton.hpp"
#include "progress/quit.hpp"
#include "progress/restart.hpp"

namespace game {

void registerProgress() {
    platform::Registry& r = platform::Registry::instance();
    // The type and the string are given separately, so a renamed class needs both changed. Case
    // counts: quit, restart and the two loadscreen classes are registered in lower case, just as
    // they are declared. A new behaviour needs its header included above and a line here.
    r.add<PlayerPrefsManager>("PlayerPrefsManager");
    r.add<PlayerPrefsBoolCoolor>("PlayerPrefsBoolCoolor");
    r.add<PlayerPrefsDisk>("PlayerPrefsDisk");
    r.add<PlayerPrefsSpoiler>("PlayerPrefsSpoiler");
    r.add<ResetTest>("ResetTest");
    r.add<ProgressBanner>("ProgressBanner");
    r.add<Hack>("Hack");
    r.add<CheatsOnly>("CheatsOnly");
    r.add<ModeSelectBack>("ModeSelectBack");
    r.add<DriftSelect>("DriftSelect");
    r.add<loadscreensteer>("loadscreensteer");
    r.add<loadscreenwithbutton>("loadscreenwithbutton");
    r.add<quit>("quit");
    r.add<restart>("restart");
    r.add<PauseMenu>("PauseMenu");
}

}  // namespace game

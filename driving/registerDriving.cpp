/*
 * Enters the behaviour classes of the driving part into the platform's registry, each under a
 * string name. The work is one flat run of calls on a single shared registry, with no condition
 * and no result to check. The classes describe their own fields and operations in their static
 * describe functions; here they only get their names.
 */
#include "driving/registerDriving.hpp"

#include "driving/CarCameraFollow.hpp"
#include "driving/CarControl.hpp"
#include "driving/CoinPopup.hpp"
#include "driving/ChosenCarBody.hpp"
#include "driving/RollAssist.hpp"
#include "driving/DisplaySpeed.hpp"
#include "driving/DriftInGame.hpp"
#include "driving/EasySuspension.hpp"
#include "driving/TargetFps.hpp"
#include "driving/TeleportReset.hpp"
#include "driving/ToogleCamera.hpp"
#include "driving/arkafar.hpp"
#include "driving/carenginesound.hpp"
#include "driving/controlscene.hpp"
#include "driving/drift.hpp"
#include "driving/skidsound.hpp"
#include "driving/tekerrol.hpp"
#include "driving/CarCollisionCheck.hpp"
#include "driving/CarReset.hpp"
#include "driving/Dizilerogrenim.hpp"
#include "driving/RampFlyCoin.hpp"
#include "driving/deneme.hpp"
#include "driving/duvarcarpma.hpp"
#include "driving/kodenemeone.hpp"
#include "driving/objeoynattirma.hpp"
#include "driving/reteleporter.hpp"
#include "driving/screenshot.hpp"
#include "platform/core/Registry.hpp"

namespace game {

// A new behaviour takes two edits: its header among the includes, since the class is a template
// argument below, and one add line.
void registerDriving() {
    // Taken by reference, so that the entries go into the one shared instance and not into a copy.
    platform::Registry& r = platform::Registry::instance();
    // Each string repeats the class name letter for letter, capitals and odd spellings included,
    // as in "ToogleCamera".
    r.add<CarControl>("CarControl");
    r.add<drift>("drift");
    r.add<DriftInGame>("DriftInGame");
    r.add<EasySuspension>("EasySuspension");
    r.add<controlscene>("controlscene");
    r.add<TeleportReset>("TeleportReset");
    r.add<TargetFps>("TargetFps");
    r.add<ChosenCarBody>("ChosenCarBody");
    r.add<RollAssist>("RollAssist");
    r.add<CarCollisionCheck>("CarCollisionCheck");
    r.add<CarReset>("CarReset");
    r.add<Dizilerogrenim>("Dizilerogrenim");
    r.add<RampFlyCoin>("RampFlyCoin");
    r.add<deneme>("deneme");
    r.add<duvarcarpma>("duvarcarpma");
    r.add<kodenemeone>("kodenemeone");
    r.add<objeoynattirma>("objeoynattirma");
    r.add<reteleporter>("reteleporter");
    r.add<screenshot>("screenshot");
    r.add<CarCameraFollow>("CarCameraFollow");
    r.add<ToogleCamera>("ToogleCamera");
    r.add<carenginesound>("carenginesound");
    r.add<skidsound>("skidsound");
    r.add<DisplaySpeed>("DisplaySpeed");
    r.add<CoinPopup>("CoinPopup");
    r.add<tekerrol>("tekerrol");
    r.add<arkafar>("arkafar");
}

}  // namespace game

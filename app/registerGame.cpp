/*
 * Puts the engine's type registration and that of the five game modules behind one call, with the
 * engine's types going in first.
 */
#include "app/registerGame.hpp"

#include "ads/registerAds.hpp"
#include "driving/registerDriving.hpp"
#include "garage/registerGarage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "progress/registerProgress.hpp"
#include "settings/registerSettings.hpp"

namespace game {

void registerGame() {
    platform::registerEngineTypes();
    registerProgress();
    registerGarage();
    registerSettings();
    registerDriving();
    registerAds();
}

}  // namespace game

#include "app/registerGame.hpp"

#include "ads/registerAds.hpp"
#include "garage/registerGarage.hpp"
#include "platform/script/Runtime.hpp"
#include "progress/registerProgress.hpp"
#include "settings/registerSettings.hpp"

namespace game {

void registerGame() {
    platform::registerEngineTypes();
    registerProgress();
    registerGarage();
    registerSettings();
    registerAds();
}

}  // namespace game

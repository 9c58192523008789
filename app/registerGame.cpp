#include "app/registerGame.hpp"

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
}

}  // namespace game

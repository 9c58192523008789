#include "driving/registerDriving.hpp"

#include "driving/CarControl.hpp"
#include "driving/ChosenCarBody.hpp"
#include "driving/DriftInGame.hpp"
#include "driving/EasySuspension.hpp"
#include "driving/TargetFps.hpp"
#include "driving/TeleportReset.hpp"
#include "driving/controlscene.hpp"
#include "driving/drift.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void registerDriving() {
    platform::Registry& r = platform::Registry::instance();
    r.add<CarControl>("CarControl");
    r.add<drift>("drift");
    r.add<DriftInGame>("DriftInGame");
    r.add<EasySuspension>("EasySuspension");
    r.add<controlscene>("controlscene");
    r.add<TeleportReset>("TeleportReset");
    r.add<TargetFps>("TargetFps");
    r.add<ChosenCarBody>("ChosenCarBody");
}

}  // namespace game

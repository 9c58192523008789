#include "driving/registerDriving.hpp"

#include "driving/CarControl.hpp"
#include "driving/DriftInGame.hpp"
#include "driving/EasySuspension.hpp"
#include "driving/drift.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void registerDriving() {
    platform::Registry& r = platform::Registry::instance();
    r.add<CarControl>("CarControl");
    r.add<drift>("drift");
    r.add<DriftInGame>("DriftInGame");
    r.add<EasySuspension>("EasySuspension");
}

}  // namespace game

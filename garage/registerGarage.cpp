#include "garage/registerGarage.hpp"

#include "garage/CarBuy.hpp"
#include "garage/CarSelect.hpp"
#include "garage/Customize.hpp"
#include "garage/DiskBuy.hpp"
#include "garage/DiskChange.hpp"
#include "garage/DiskGameObjects.hpp"
#include "garage/DiskInGame.hpp"
#include "garage/PeredokSlider.hpp"
#include "garage/Play.hpp"
#include "garage/SpoilerBuy.hpp"
#include "garage/SpoilerChange.hpp"
#include "garage/SpoilerGameObjects.hpp"
#include "garage/SpoilerInGame.hpp"
#include "garage/awakemanager.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/render/Camera.hpp"

namespace game {

void registerGarage() {
    platform::Registry& r = platform::Registry::instance();
    r.add<CarSelect>("CarSelect");
    r.add<Customize>("Customize");
    r.add<DiskGameObjects>("DiskGameObjects");
    r.add<DiskInGame>("DiskInGame");
    r.add<SpoilerGameObjects>("SpoilerGameObjects");
    r.add<PeredokSlider>("PeredokSlider");
    r.add<awakemanager>("awakemanager");
    r.add<onClickPeredok>("onClickPeredok");
    r.add<Play>("Play");
    r.add<CarBuy>("CarBuy");
    r.add<DiskChange>("DiskChange");
    r.add<DiskBuy>("DiskBuy");
    r.add<SpoilerChange>("SpoilerChange");
    r.add<SpoilerBuy>("SpoilerBuy");
    r.add<SpoilerInGame>("SpoilerInGame");
}

}  // namespace game

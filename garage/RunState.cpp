#include "garage/CarSelect.hpp"
#include "garage/Customize.hpp"
#include "garage/DiskGameObjects.hpp"
#include "garage/DiskInGame.hpp"
#include "garage/PeredokSlider.hpp"
#include "garage/SpoilerGameObjects.hpp"
#include "garage/awakemanager.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/render/Camera.hpp"

// The run-state statics of the garage's classes, as scripts and relaunch see them.
namespace game {

void CarSelect::describe(platform::Describer<CarSelect>& d) { d.staticField("currentCar", &currentCar); }

void Customize::describe(platform::Describer<Customize>& d) {
    d.staticField("VazLeft", &VazLeft).staticField("NivaLeft", &NivaLeft).staticField("VazFront", &VazFront);
    d.staticField("NivaFront", &NivaFront).staticField("spoilerVaz", &spoilerVaz);
    d.staticField("spoilerNiva", &spoilerNiva);
}

void DiskGameObjects::describe(platform::Describer<DiskGameObjects>& d) {
    d.staticField("disk1", &disk1).staticField("disk2", &disk2).staticField("disk3", &disk3);
    d.staticField("disk4", &disk4).staticField("disk5", &disk5).staticField("disk6", &disk6);
    d.staticField("disk1N", &disk1N).staticField("disk2N", &disk2N).staticField("disk3N", &disk3N);
    d.staticField("disk4N", &disk4N).staticField("disk5N", &disk5N).staticField("disk6N", &disk6N);
}

void DiskInGame::describe(platform::Describer<DiskInGame>& d) {
    d.staticField("disk1", &disk1).staticField("disk2", &disk2).staticField("disk3", &disk3);
    d.staticField("disk4", &disk4).staticField("disk5", &disk5).staticField("disk6", &disk6);
    d.staticField("disk1N", &disk1N).staticField("disk2N", &disk2N).staticField("disk3N", &disk3N);
    d.staticField("disk4N", &disk4N).staticField("disk5N", &disk5N).staticField("disk6N", &disk6N);
}

void SpoilerGameObjects::describe(platform::Describer<SpoilerGameObjects>& d) {
    d.staticField("spoiler1", &spoiler1).staticField("spoiler2", &spoiler2).staticField("spoiler3", &spoiler3);
    d.staticField("spoiler4", &spoiler4).staticField("spoiler5", &spoiler5).staticField("spoiler1N", &spoiler1N);
    d.staticField("spoiler2N", &spoiler2N).staticField("spoiler3N", &spoiler3N);
    d.staticField("spoiler4N", &spoiler4N).staticField("spoiler5N", &spoiler5N);
}

void PeredokSlider::describe(platform::Describer<PeredokSlider>& d) { d.staticField("passValue", &passValue); }
void awakemanager::describe(platform::Describer<awakemanager>& d) { d.staticField("rotateSpeed", &rotateSpeed); }
void onClickPeredok::describe(platform::Describer<onClickPeredok>& d) { d.staticField("aracdis", &aracdis); }

}  // namespace game

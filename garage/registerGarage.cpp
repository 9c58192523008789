/*
 * Enters the garage's behaviour classes in the platform's single registry, each under a text name,
 * and tells the platform which characters the plates need from the text fonts. The shown classes
 * expose their fields and operations through their own static describe, so this list holds only
 * types and names. A new garage behaviour needs its header included above and a row below.
 */
#include "garage/registerGarage.hpp"

#include "garage/AwakeCarPlateCheck.hpp"
#include "garage/BuyColor.hpp"
#include "garage/PlateField.hpp"
#include "garage/ShopFeedback.hpp"
#include "garage/CarBuy.hpp"
#include "garage/CarNumberEdit.hpp"
#include "garage/CarSelect.hpp"
#include "garage/ColorButton.hpp"
#include "garage/ColorChanger.hpp"
#include "garage/Customize.hpp"
#include "garage/DiskBuy.hpp"
#include "garage/DiskChange.hpp"
#include "garage/DiskGameObjects.hpp"
#include "garage/DiskInGame.hpp"
#include "garage/Done.hpp"
#include "garage/DoneInput.hpp"
#include "garage/ExitCustomize.hpp"
#include "garage/InputNumberPlate.hpp"
#include "garage/OnClickSpoiler.hpp"
#include "garage/PeredokDoneButton.hpp"
#include "garage/PeredokIngame.hpp"
#include "garage/PeredokSlider.hpp"
#include "garage/Play.hpp"
#include "garage/SpoilerBuy.hpp"
#include "garage/SpoilerChange.hpp"
#include "garage/SpoilerGameObjects.hpp"
#include "garage/SpoilerInGame.hpp"
#include "garage/SpoilerTrim.hpp"
#include "garage/awakemanager.hpp"
#include "garage/GarageCameraAim.hpp"
#include "garage/cameramove.hpp"
#include "garage/isimplaka.hpp"
#include "garage/onClickDisk.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/FontFile.hpp"

namespace game {

// The font text covers capitals, digits and the hyphen, 37 characters in all; lower-case letters
// are not among them. If plates come to use other characters as a rule, extend that text too.
void registerGarage() {
    // What a number plate usually shows (the default one among them): the text fonts must have these.
    platform::addFontNeeds("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
    platform::Registry& r = platform::Registry::instance();
    // In each row the text repeats the class name exactly, including odd capitals such as
    // awakemanager. The text is a plain literal: renaming a class in C++ does not change its
    // registered name, and the compiler does not notice when the two differ.
    r.add<CarSelect>("CarSelect");
    r.add<ShopFeedback>("ShopFeedback");
    // No header included above bears this name; the type arrives through one of the others, so
    // take care when removing an include that seems unused.
    r.add<OwnedTick>("OwnedTick");
    r.add<PlateField>("PlateField");
    r.add<Customize>("Customize");
    r.add<DiskGameObjects>("DiskGameObjects");
    r.add<DiskInGame>("DiskInGame");
    r.add<SpoilerGameObjects>("SpoilerGameObjects");
    r.add<PeredokSlider>("PeredokSlider");
    r.add<awakemanager>("awakemanager");
    r.add<SpoilerTrim>("SpoilerTrim");
    r.add<onClickPeredok>("onClickPeredok");
    r.add<BuyColor>("BuyColor");
    r.add<CarNumberEdit>("CarNumberEdit");
    r.add<ColorButton>("ColorButton");
    r.add<ColorChanger>("ColorChanger");
    r.add<Done>("Done");
    r.add<ExitCustomize>("ExitCustomize");
    r.add<OnClickSpoiler>("OnClickSpoiler");
    r.add<cameramove>("cameramove");
    r.add<GarageCameraAim>("GarageCameraAim");
    r.add<onClickDisk>("onClickDisk");
    r.add<Play>("Play");
    r.add<CarBuy>("CarBuy");
    r.add<DiskChange>("DiskChange");
    r.add<DiskBuy>("DiskBuy");
    r.add<SpoilerChange>("SpoilerChange");
    r.add<SpoilerBuy>("SpoilerBuy");
    r.add<SpoilerInGame>("SpoilerInGame");
    r.add<PeredokDoneButton>("PeredokDoneButton");
    r.add<PeredokIngame>("PeredokIngame");
    r.add<InputNumberPlate>("InputNumberPlate");
    r.add<DoneInput>("DoneInput");
    r.add<AwakeCarPlateCheck>("AwakeCarPlateCheck");
    r.add<isimplaka>("isimplaka");
}

}  // namespace game

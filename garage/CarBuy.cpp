/*
 * Keeps the garage buttons in step with the car on show and sells the second car. The deciding
 * state is CarSelect::currentCar together with PlayerPrefsManager::test1, which is 0 while the
 * Niva is locked and 1 once it is bought. onClickArrows only reads that state; onClickBuy changes
 * it and sets the same buttons itself, so no further arrow press is needed.
 */
#include "garage/CarBuy.hpp"

#include "garage/CarSelect.hpp"
#include "garage/ShopFeedback.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

namespace {

void setActive(const platform::Behaviour& self, platform::Object* o, bool active, const char* what) {
    if (self.present(o, what)) o->setActive(active);
}

}  // namespace

void CarBuy::onClickArrows() {
    const int car = CarSelect::currentCar;
    // Car 1 with test1 at 0 gets the buy button only; car 1 with test1 at 1, and car 0 always, get
    // Play and Customize. Other combinations leave the buttons alone.
    if (car == 1 && PlayerPrefsManager::test1 == 0) {
        setActive(*this, PlayButton, false, "CarBuy.PlayButton");
        setActive(*this, CarBuyNiva, true, "CarBuy.CarBuyNiva");
        setActive(*this, Customize, false, "CarBuy.Customize");
        setActive(*this, ColorTool, false, "CarBuy.ColorTool");
    } else if ((car == 1 && PlayerPrefsManager::test1 == 1) || car == 0) {
        setActive(*this, PlayButton, true, "CarBuy.PlayButton");
        setActive(*this, CarBuyNiva, false, "CarBuy.CarBuyNiva");
        setActive(*this, Customize, true, "CarBuy.Customize");
    }
}

void CarBuy::onClickBuy() {
    // A press while another car is on show, or after the purchase, does nothing, so the price
    // cannot be taken twice.
    if (CarSelect::currentCar != 1 || PlayerPrefsManager::test1 != 0) return;
    if (PlayerPrefsManager::money < kNivaPrice) {
        ShopFeedback::refused(kNivaPrice, PlayerPrefsManager::money, CarBuyNiva);
        return;
    }
    // Declared after the refusals and alive to the end of the function, so it spans both Update
    // calls below.
    platform::StoreBatch batch;  // the coins and what they buy reach the disk together
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, -kNivaPrice);
    PlayerPrefsManager::test1 = 1;
    setActive(*this, CarBuyNiva, false, "CarBuy.CarBuyNiva");
    setActive(*this, PlayButton, true, "CarBuy.PlayButton");
    PlayerPrefsManager::UpdateNiva();
    PlayerPrefsManager::UpdateCoins();
    setActive(*this, Customize, true, "CarBuy.Customize");
    ShopFeedback::bought(itemName("niva"), kNivaPrice);
}

void CarBuy::onClickNiva() {
    // The index is fixed at 1 to match the Niva's stored values, whatever car is selected.
    showSpoiler(garageSpoilers(1), PlayerPrefsSpoiler::spoilerDataN);
    showRim(garageRims(1), PlayerPrefsDisk::diskDataN);
}

void CarBuy::describe(platform::Describer<CarBuy>& d) {
    d.field("PlayButton", &CarBuy::PlayButton).field("CarBuyNiva", &CarBuy::CarBuyNiva);
    d.field("Customize", &CarBuy::Customize).field("ColorTool", &CarBuy::ColorTool);
    d.op("onClickArrows", &CarBuy::onClickArrows).op("onClickBuy", &CarBuy::onClickBuy);
    d.op("onClickNiva", &CarBuy::onClickNiva);
}

}  // namespace game

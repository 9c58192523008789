/*
 * Sells the paint being previewed on the current car: checks the coins, takes the price, then
 * marks as owned each coloured paint whose selected flag is set. Those flags are the ones
 * ColorChanger sets, reached through carPaints.
 */
#include "garage/BuyColor.hpp"

#include <string>

#include "garage/CarSelect.hpp"
#include "garage/Paint.hpp"
#include "garage/ShopFeedback.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void BuyColor::Buy() {
    platform::StoreBatch batch;  // the coins and what they buy reach the disk together
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return;
    // With exactly 2000 coins the purchase goes through and leaves 0; with 1999 it is refused and
    // nothing changes.
    if (PlayerPrefsManager::money < kPaintPrice) {
        ShopFeedback::refused(kPaintPrice, PlayerPrefsManager::money, ColorPrice);
        return;
    }
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, -kPaintPrice);
    PlayerPrefsManager::UpdateCoins();
    setActiveChecked(*this, ColorPrice, false, "BuyColor.ColorPrice");
    const auto paints = carPaints(car);
    std::string item = "paint";  // nothing coloured selected: the coins are taken all the same
    for (Paint p : {Paint::Red, Paint::Yellow, Paint::Green, Paint::Black}) {
        const CarPaint& c = paintOf(paints, p);
        // The loop does not stop at the first match: with several flags set all become owned for
        // one price, and the last in this order names the purchase.
        if (*c.flag != 1) continue;
        *c.owned = 1;
        c.updateOwned();
        item = p == Paint::Red      ? "paint.red"
               : p == Paint::Yellow ? "paint.yellow"
               : p == Paint::Green  ? "paint.green"
                                    : "paint.black";
    }
    ShopFeedback::bought(itemName(item), kPaintPrice);
}

void BuyColor::describe(platform::Describer<BuyColor>& d) {
    d.field("ColorPrice", &BuyColor::ColorPrice).op("Buy", &BuyColor::Buy);
}

}  // namespace game

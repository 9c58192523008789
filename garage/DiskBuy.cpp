/*
 * Sells the rims that are visible on the current car: the press carries no rim number, so what
 * rimOnShow reports decides which sets are bought. For each visible set the coins are tested
 * first, then ownership, coins and the car's rim selection are changed in memory and passed on by
 * their update functions. DiskChange is what puts a set on show before the press.
 */
#include "garage/DiskBuy.hpp"

#include <string>

#include "garage/CarSelect.hpp"
#include "garage/ShopFeedback.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void DiskBuy::onClickBuy() {
    platform::StoreBatch batch;  // the coins and what they buy reach the disk together
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return;
    using P = PlayerPrefsDisk;
    // Ties each ownership value to the function called after it changes, so one loop serves both
    // cars.
    struct Flag {
        int* value;
        void (*update)();
    };
    const Flag vaz[5] = {{&P::disk2, &P::UpdateDisk2},
                         {&P::disk3, &P::UpdateDisk3},
                         {&P::disk4, &P::UpdateDisk4},
                         {&P::disk5, &P::UpdateDisk5},
                         {&P::disk6, &P::UpdateDisk6}};
    const Flag niva[5] = {{&P::disk2N, &P::UpdateDisk2N},
                          {&P::disk3N, &P::UpdateDisk3N},
                          {&P::disk4N, &P::UpdateDisk4N},
                          {&P::disk5N, &P::UpdateDisk5N},
                          {&P::disk6N, &P::UpdateDisk6N}};
    const RimLists lists = garageRims(car);
    bool onShow = false, bought = false;
    for (int k = 2; k <= 6; ++k) {
        // Lists count from set 1 and flags from set 2, so k = 4 reads lists[3] but flag entry 2,
        // which is disk4 or disk4N.
        if (!rimOnShow(*lists[static_cast<std::size_t>(k - 1)])) continue;
        onShow = true;
        // The coins are read again for each set: with 5000 coins and three sets on show, two are
        // bought and the third is passed over at 1000.
        if (PlayerPrefsManager::money < kRimPrice) continue;
        const Flag& flag = (car == 1 ? niva : vaz)[k - 2];
        *flag.value = 1;
        flag.update();
        PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, -kRimPrice);
        PlayerPrefsManager::UpdateCoins();
        if (present(PriceDisk, "DiskBuy.PriceDisk")) PriceDisk->setActive(false);
        // The rim just bought is on the car: it is the car's rim from now on, also if the game ends in the
        // garage (Play would store the same).
        int& selection = car == 1 ? PlayerPrefsDisk::diskDataN : PlayerPrefsDisk::diskData;
        // When one press buys several sets, the highest number bought stays selected, because k
        // only rises.
        selection = k;
        car == 1 ? PlayerPrefsDisk::UpdateDiskDataN() : PlayerPrefsDisk::UpdateDiskData();
        ShopFeedback::bought(itemName("rim." + std::to_string(k)), kRimPrice);
        bought = true;
    }
    // The refusal appears only if a set was on show and none could be paid for; a partly filled
    // purchase ends without it.
    if (onShow && !bought) ShopFeedback::refused(kRimPrice, PlayerPrefsManager::money, PriceDisk);
}

void DiskBuy::describe(platform::Describer<DiskBuy>& d) {
    d.field("PriceDisk", &DiskBuy::PriceDisk).op("onClickBuy", &DiskBuy::onClickBuy);
}

}  // namespace game

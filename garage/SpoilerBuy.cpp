/*
 * Handles a purchase from the spoiler panel: checks the car and the price, takes the coins, then
 * looks through the current car's five spoilers for the one on show. That spoiler's owned flag and
 * the car's stored selection are changed in memory first and then passed on by their matching
 * Update calls. What is bought depends on which object is active, so the preview made by
 * SpoilerChange decides it.
 */
#include "garage/SpoilerBuy.hpp"

#include <string>

#include "garage/CarSelect.hpp"
#include "garage/ShopFeedback.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

void SpoilerBuy::onClickBuy() {
    // Must stay in scope across the Update calls below: coins, owned flag and selection are each
    // updated by a separate call.
    platform::StoreBatch batch;  // the coins and what they buy reach the disk together
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return;
    // With 3000 coins the purchase goes through; with 2999 it is refused here, before anything has
    // changed.
    if (PlayerPrefsManager::money < kSpoilerPrice) {
        ShopFeedback::refused(kSpoilerPrice, PlayerPrefsManager::money, priceSpoiler);
        return;
    }
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, -kSpoilerPrice);
    if (present(priceSpoiler, "SpoilerBuy.priceSpoiler")) priceSpoiler->setActive(false);
    PlayerPrefsManager::UpdateCoins();
    using P = PlayerPrefsSpoiler;
    struct Flag {
        int* value;
        void (*update)();
    };
    // Entry i belongs to spoiler i + 1, in the same order as the references from garageSpoilers;
    // each pairs a value with the call that updates it, so the two cannot be mixed up.
    const Flag vaz[5] = {{&P::spoiler1, &P::UpdateSpoiler1},
                         {&P::spoiler2, &P::UpdateSpoiler2},
                         {&P::spoiler3, &P::UpdateSpoiler3},
                         {&P::spoiler4, &P::UpdateSpoiler4},
                         {&P::spoiler5, &P::UpdateSpoiler5}};
    const Flag niva[5] = {{&P::spoiler1N, &P::UpdateSpoiler1N},
                          {&P::spoiler2N, &P::UpdateSpoiler2N},
                          {&P::spoiler3N, &P::UpdateSpoiler3N},
                          {&P::spoiler4N, &P::UpdateSpoiler4N},
                          {&P::spoiler5N, &P::UpdateSpoiler5N}};
    const SpoilerRefs spoilers = garageSpoilers(car);
    for (std::size_t i = 0; i < 5; ++i) {
        // Null references are skipped, and the first active spoiler ends the search. If index 2 is
        // the first one active, spoiler 3 becomes owned and the selection becomes 3.
        if (!spoilers[i] || !spoilers[i]->activeSelf()) continue;
        const Flag& flag = (car == 1 ? niva : vaz)[i];
        *flag.value = 1;
        flag.update();
        // The spoiler just bought is on the car: it is the car's spoiler from now on (as Play would store it).
        int& selection = car == 1 ? PlayerPrefsSpoiler::spoilerDataN : PlayerPrefsSpoiler::spoilerData;
        selection = static_cast<int>(i) + 1;
        car == 1 ? PlayerPrefsSpoiler::UpdateSpoilerDataN() : PlayerPrefsSpoiler::UpdateSpoilerData();
        ShopFeedback::bought(itemName("spoiler." + std::to_string(i + 1)), kSpoilerPrice);
        return;
    }
    // Nothing on show: the coins are taken all the same.
    ShopFeedback::bought(platform::tr("spoilers.none"), kSpoilerPrice);
}

void SpoilerBuy::describe(platform::Describer<SpoilerBuy>& d) {
    d.field("priceSpoiler", &SpoilerBuy::priceSpoiler).op("onClickBuy", &SpoilerBuy::onClickBuy);
}

}  // namespace game

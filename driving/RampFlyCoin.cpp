/*
 * Raises the shared coin balance first, because `UpdateCoins` takes no amount; the popup then gets
 * just the reward.
 */
#include "driving/RampFlyCoin.hpp"

#include "driving/CoinPopup.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void RampFlyCoin::onTriggerLeave(platform::Component&) {
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, kRewardCoins);
    PlayerPrefsManager::UpdateCoins();
    CoinPopup::paid(kRewardCoins);
}

}  // namespace game

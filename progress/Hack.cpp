/*
 * Pays the bonus into the shared coin balance, stores it and hides the button.
 */
#include "progress/Hack.hpp"

#include "platform/core/Registry.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void Hack::onClickHack() {
    // Near the top the sum saturates: 2147483000 plus 100000 gives 2147483647, not a negative
    // balance.
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, kBonusCoins);
    PlayerPrefsManager::UpdateCoins();
    if (present(AdminButton, "Hack.AdminButton")) AdminButton->setActive(false);
}

void Hack::describe(platform::Describer<Hack>& d) {
    d.field("AdminButton", &Hack::AdminButton).op("onClickHack", &Hack::onClickHack);
}

}  // namespace game

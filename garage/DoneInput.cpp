#include "garage/DoneInput.hpp"

#include "garage/AwakeCarPlateCheck.hpp"
#include "garage/PlateText.hpp"
#include "garage/ShopFeedback.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Unicode.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void DoneInput::DoneClickNumberPlate() {
    if (PlayerPrefsManager::money <= kPlatePrice) {
        ShopFeedback::refused(kPlatePrice, PlayerPrefsManager::money, price, true);
        return;
    }
    platform::StoreBatch batch;  // the coins and what they buy reach the disk together
    // Without the field there is no text to sell: nothing is stored or paid.
    platform::InputField* field = InputPlate ? InputPlate->getComponent<platform::InputField>() : nullptr;
    if (!present(field, "DoneInput.InputPlate (an input field)")) return;
    PlayerPrefsManager::plateNumber = field->text;
    PlayerPrefsManager::UpdatePlate();
    // Escaped: a plate is the player's text and must not drive the terminal the log goes to.
    platform::logLine("game", platform::escapeControls(PlayerPrefsManager::plateNumber));
    if (present(PanelInputPlate, "DoneInput.PanelInputPlate")) PanelInputPlate->setActive(false);
    showPlate(*this, textFront, textBack, textFront2, textBack2, PlayerPrefsManager::plateNumber);
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, -kPlatePrice);
    PlayerPrefsManager::UpdateCoins();
    ShopFeedback::bought(platform::tr("item.plate", {{"plate", plateShown(PlayerPrefsManager::plateNumber)}}),
                         kPlatePrice);
}

void DoneInput::describe(platform::Describer<DoneInput>& d) {
    d.field("InputPlate", &DoneInput::InputPlate).field("PanelInputPlate", &DoneInput::PanelInputPlate);
    d.field("textFront", &DoneInput::textFront).field("textBack", &DoneInput::textBack);
    d.field("textFront2", &DoneInput::textFront2).field("textBack2", &DoneInput::textBack2);
    d.field("price", &DoneInput::price);
    d.op("DoneClickNumberPlate", &DoneInput::DoneClickNumberPlate);
}

}  // namespace game

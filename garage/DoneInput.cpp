#include "garage/DoneInput.hpp"

#include "garage/AwakeCarPlateCheck.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Coins.hpp"
#include "progress/Missing.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void DoneInput::DoneClickNumberPlate() {
    if (PlayerPrefsManager::money <= kPlatePrice) return;
    // Without the field there is no text to sell: nothing is stored or paid.
    platform::InputField* field = InputPlate ? InputPlate->getComponent<platform::InputField>() : nullptr;
    if (!present(field, "DoneInput.InputPlate (an input field)")) return;
    PlayerPrefsManager::plateNumber = field->text;
    PlayerPrefsManager::UpdatePlate();
    platform::logLine("game", PlayerPrefsManager::plateNumber);
    if (present(PanelInputPlate, "DoneInput.PanelInputPlate")) PanelInputPlate->setActive(false);
    showPlate(textFront, textBack, textFront2, textBack2, PlayerPrefsManager::plateNumber, "DoneInput");
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, -kPlatePrice);
    PlayerPrefsManager::UpdateCoins();
}

void DoneInput::describe(platform::Describer<DoneInput>& d) {
    d.field("InputPlate", &DoneInput::InputPlate).field("PanelInputPlate", &DoneInput::PanelInputPlate);
    d.field("textFront", &DoneInput::textFront).field("textBack", &DoneInput::textBack);
    d.field("textFront2", &DoneInput::textFront2).field("textBack2", &DoneInput::textBack2);
    d.op("DoneClickNumberPlate", &DoneInput::DoneClickNumberPlate);
}

}  // namespace game

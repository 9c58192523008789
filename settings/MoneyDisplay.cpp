/*
 * Rewrites the coin label from the money mirror every frame, keeping whatever caption the label
 * already has.
 */
#include "settings/MoneyDisplay.hpp"

#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void MoneyDisplay::onStart() { m_text = object().getComponent<platform::Label>(); }

void MoneyDisplay::onFrame() {
    if (!present(m_text, "MoneyDisplay's label")) return;
    const std::string& t = m_text->text;
    // Without a colon, find gives npos and the whole text becomes the caption. "Coins: 50" with 75
    // coins becomes "Coins: 75".
    const std::string caption = t.substr(0, t.find(':'));
    m_text->text = caption + ": " + std::to_string(PlayerPrefsManager::money);
}

void MoneyDisplay::describe(platform::Describer<MoneyDisplay>& d) { d.taken("text", &MoneyDisplay::m_text); }

}  // namespace game

#include "driving/CoinPopup.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Coins.hpp"

namespace game {

CoinPopup::~CoinPopup() {
    if (s_active == this) s_active = nullptr;
}

void CoinPopup::paid(int coins) {
    // Shown in the next frame, with the new total on the coin display (payments come inside physics steps).
    if (s_active && coins > 0 && s_active->object().activeInHierarchy()) s_active->m_pending.push_back(coins);
}

void CoinPopup::onStart() {
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        platform::Object* child = object().child(i);
        if (auto* label = child->getComponent<platform::Label>()) {
            m_popups.push_back({label, label->y, 0, 0.0f});
            child->setActive(false);
        }
    }
    if (m_popups.empty()) present(nullptr, "CoinPopup: a child with a Label (the pop-ups)");
    s_active = this;
}

void CoinPopup::show(int coins) {
    if (m_popups.empty()) return;
    // A payment while the newest pop-up still holds adds to it: a slide reads as one growing sum.
    Popup* p = m_current;
    if (!p || !p->label->object().activeSelf() || p->ageSeconds > holdSeconds) {
        p = &m_popups[m_next];
        m_next = (m_next + 1) % m_popups.size();
        p->coins = 0;
        p->label->object().setActive(true);
        m_current = p;
    }
    p->coins = coinsPlus(p->coins, coins);
    p->ageSeconds = 0.0f;
    p->label->text = "+" + std::to_string(p->coins);
    p->label->y = p->startY;
    p->label->color.a = 1.0f;
}

void CoinPopup::onFrame() {
    for (Popup& p : m_popups)
        if (p.label->object().activeSelf()) p.ageSeconds += platform::time().frameSeconds;
    for (int coins : m_pending) show(coins);
    m_pending.clear();

    const float rise = riseSeconds > 0.0f ? riseSeconds : 1.0f;
    for (Popup& p : m_popups) {
        if (!p.label->object().activeSelf()) continue;
        const float t = (p.ageSeconds - holdSeconds) / rise;  // < 0 while it holds
        if (t >= 1.0f) {
            p.label->object().setActive(false);
            if (m_current == &p) m_current = nullptr;
        } else if (t > 0.0f) {
            // Eases out as it rises; fully readable for the first half, then fades.
            p.label->y = p.startY - risePixels * (1.0f - (1.0f - t) * (1.0f - t));
            p.label->color.a = t < 0.5f ? 1.0f : 2.0f * (1.0f - t);
        }
    }
}

void CoinPopup::describe(platform::Describer<CoinPopup>& d) {
    d.field("holdSeconds", &CoinPopup::holdSeconds).field("riseSeconds", &CoinPopup::riseSeconds);
    d.field("risePixels", &CoinPopup::risePixels);
}

}  // namespace game

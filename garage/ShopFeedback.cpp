/*
 * Gives the shops their messages, the shake of a refused price and the rising coin amount, and
 * ticks owned items. The static calls reach the instance that onCreate put in s_current; show,
 * shake and bought set up text, colours and timers, and onFrame then plays them out. itemOwnership
 * maps an item's key and a car to its progress value, which OwnedTick polls to build the button's
 * text.
 */
#include "garage/ShopFeedback.hpp"

#include <cmath>

#include "garage/CarSelect.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

namespace {

constexpr platform::Color kWarning{1.0f, 0.42f, 0.3f, 1.0f};
constexpr platform::Color kShakeRed{1.0f, 0.2f, 0.15f, 1.0f};
constexpr float kPanelAlpha = 0.85f;
constexpr float kShakePx = 14.0f;      ///< Reference px either side at the start of the shake.
constexpr float kDeltaRisePx = 50.0f;  ///< How far the coins taken rise while they fade.

/// The widget that shows a price: the object's own label or button, else its child "Price".
platform::Widget* priceWidget(platform::Object* o) {
    if (!o) return nullptr;
    if (auto* l = o->getComponent<platform::Label>()) return l;
    if (auto* b = o->getComponent<platform::Button>()) return b;
    for (std::size_t i = 0; i < o->childCount(); ++i)
        if (platform::Object* c = o->child(i); c->name() == "Price")
            if (auto* l = c->getComponent<platform::Label>()) return l;
    // Last resort: whatever widget the object carries, which may be null; shake then moves
    // nothing.
    return o->getComponent<platform::Widget>();
}

platform::Color& colorOf(platform::Widget& w) { return w.color; }

}  // namespace

ShopFeedback::~ShopFeedback() {
    // A newer instance may already have registered itself; clearing without this check would
    // silence it.
    if (s_current == this) s_current = nullptr;
}

void ShopFeedback::onCreate() {
    s_current = this;
    m_panel = object().getComponent<platform::Panel>();
    // Only the alpha is changed, so the panel keeps its colour and stays unseen until show raises
    // it.
    if (m_panel) m_panel->color.a = 0;
    if (message) message->text.clear();
    if (delta) delta->text.clear();
}

// A message arriving while another is up replaces it and restarts the full time.
void ShopFeedback::show(const std::string& text, bool warning) {
    if (!present(message, "ShopFeedback.message")) return;
    message->text = text;
    message->color = warning ? kWarning : platform::Color::white();
    if (m_panel) m_panel->color.a = kPanelAlpha;
    m_messageLeft = kMessageSeconds;
}

void ShopFeedback::shake(platform::Object* price) {
    // Puts a running shake back first, or its displaced x and red colour would be recorded below
    // as the resting state.
    endShake();
    m_shaking = priceWidget(price);
    if (!m_shaking) return;
    m_shakeX = m_shaking->x;
    m_shakeColor = colorOf(*m_shaking);
    // A button keeps its face colour (its text colour follows it); a label turns red.
    if (dynamic_cast<platform::Label*>(m_shaking)) colorOf(*m_shaking) = kShakeRed;
    m_shakeLeft = kShakeSeconds;
}

void ShopFeedback::endShake() {
    if (!m_shaking) return;
    m_shaking->x = m_shakeX;
    colorOf(*m_shaking) = m_shakeColor;
    m_shaking = nullptr;
    m_shakeLeft = 0;
}

void ShopFeedback::onFrame() {
    const float dt = platform::time().frameSeconds;
    // The countdown sits in the condition so that the clearing runs once, on the frame that
    // reaches zero.
    if (m_messageLeft > 0 && (m_messageLeft -= dt) <= 0) {
        if (message) message->text.clear();
        if (m_panel) m_panel->color.a = 0;
    }
    if (m_shaking) {
        m_shakeLeft -= dt;
        if (m_shakeLeft <= 0) {
            endShake();
        } else {
            const float t = kShakeSeconds - m_shakeLeft;
            // The swing shrinks with the time left: with 0.3 s of the 0.6 s to go it reaches at
            // most 7 px either side of the recorded x.
            m_shaking->x = m_shakeX + std::sin(t * 45.0f) * kShakePx * (m_shakeLeft / kShakeSeconds);
        }
    }
    if (delta && m_deltaLeft > 0) {
        m_deltaLeft -= dt;
        if (m_deltaLeft <= 0) {
            delta->text.clear();
        } else {
            const float k = m_deltaLeft / kDeltaSeconds;  // 1 at the purchase, 0 at the end
            delta->y = m_deltaY - kDeltaRisePx * (1 - k);
            // Full opacity holds for the first half, then fades: with 0.4 s left k is 0.25, so
            // alpha is 0.5 and the text stands 37.5 px above its start.
            delta->color.a = std::min(1.0f, k * 2);
        }
    }
}

void ShopFeedback::refused(int need, int have, platform::Object* price, bool moreThan) {
    ShopFeedback* f = s_current;
    if (!f) return;
    f->show(platform::tr(moreThan ? "shop.notEnoughPlate" : "shop.notEnough",
                         {{"need", std::to_string(need)}, {"have", std::to_string(have)}}),
            true);
    f->shake(price);
}

void ShopFeedback::bought(const std::string& item, int price) {
    ShopFeedback* f = s_current;
    if (!f) return;
    f->show(platform::tr("shop.bought", {{"item", item}, {"price", std::to_string(price)}}), false);
    if (!f->delta) return;
    // Under the coin label on show (the garage's or customize mode's).
    for (platform::Object* o : f->coinLabels) {
        auto* coins = o ? o->getComponent<platform::Label>() : nullptr;
        // The first label active in the hierarchy wins; null entries and objects without a label
        // are passed over.
        if (!coins || !o->activeInHierarchy()) continue;
        float x, y, w, h;
        coins->screenRect(x, y, w, h);
        f->delta->anchor = "top-left";
        f->delta->x = x;
        f->delta->width = w;
        // The start is kept apart from the label's y because onFrame computes each position from
        // it, not from the last frame.
        f->m_deltaY = f->delta->y = y + h;
        break;
    }
    f->delta->text = "−" + std::to_string(price);
    f->delta->color.a = 1;
    f->m_deltaLeft = kDeltaSeconds;
}

void ShopFeedback::say(const std::string& text) {
    if (ShopFeedback* f = s_current) f->show(text, true);
}

void ShopFeedback::describe(platform::Describer<ShopFeedback>& d) {
    d.field("message", &ShopFeedback::message).field("delta", &ShopFeedback::delta);
    d.field("coinLabels", &ShopFeedback::coinLabels);
}

// ---- Ownership and names of the shop's items -------------------------------------------------------------------

const int* itemOwnership(const std::string& item, int car) {
    if (car != 0 && car != 1) return nullptr;
    const bool niva = car == 1;
    using M = PlayerPrefsManager;
    // This item has a single value, so both car indices get the same one.
    if (item == "niva") return &M::test1;
    if (item == "paint.red") return niva ? &M::redNiva : &M::red;
    if (item == "paint.black") return niva ? &M::blackNiva : &M::black;
    if (item == "paint.green") return niva ? &M::greenNiva : &M::green;
    if (item == "paint.yellow") return niva ? &M::yellowNiva : &M::yellow;
    using D = PlayerPrefsDisk;
    // Rim 1 is free and has no entry, so index 0 is rim 2 and "rim.3" reads index 1.
    static int* const vazRims[] = {&D::disk2, &D::disk3, &D::disk4, &D::disk5, &D::disk6};
    static int* const nivaRims[] = {&D::disk2N, &D::disk3N, &D::disk4N, &D::disk5N, &D::disk6N};
    using S = PlayerPrefsSpoiler;
    static int* const vazSpoilers[] = {&S::spoiler1, &S::spoiler2, &S::spoiler3, &S::spoiler4, &S::spoiler5};
    static int* const nivaSpoilers[] = {&S::spoiler1N, &S::spoiler2N, &S::spoiler3N, &S::spoiler4N, &S::spoiler5N};
    // Reads the single character after the prefix. A longer number such as "rim.12" fails the
    // length test and gives -1; a character that is not a digit gives a value that the range
    // checks below reject.
    const auto number = [&](const char* prefix) -> int {
        const std::string p = prefix;
        if (item.size() != p.size() + 1 || item.compare(0, p.size(), p) != 0) return -1;
        return item.back() - '0';
    };
    if (const int k = number("rim."); k >= 2 && k <= 6) return (niva ? nivaRims : vazRims)[k - 2];
    if (const int k = number("spoiler."); k >= 1 && k <= 5) return (niva ? nivaSpoilers : vazSpoilers)[k - 1];
    return nullptr;
}

// Message keys are rebuilt from the part after the dot: "paint.red" asks for item.red, "rim.3" for
// rims.rim3 and "spoiler.2" for spoilers.spoiler2. An unmatched item gets the text of item.paint.
std::string itemName(const std::string& item) {
    if (item == "niva") return platform::tr("item.niva");
    if (item.rfind("paint.", 0) == 0) return platform::tr("item." + item.substr(6));
    if (item.rfind("rim.", 0) == 0) return platform::tr("rims.rim" + item.substr(4));
    if (item.rfind("spoiler.", 0) == 0) return platform::tr("spoilers.spoiler" + item.substr(8));
    return platform::tr("item.paint");
}

// ---- The tick on owned items' buttons ------------------------------------------------------------------------------

void OwnedTick::onStart() { m_button = object().getComponent<platform::Button>(); }

// Rebuilds the wanted text from the key each frame, so a purchase, a car change or a new language
// shows without a notification.
void OwnedTick::onFrame() {
    if (!present(m_button, "OwnedTick's button")) return;
    const int* owned = itemOwnership(item, CarSelect::currentCar);
    std::string want = m_button->textKey.empty() ? std::string() : platform::tr(m_button->textKey);
    if (owned && *owned == 1) want += want.empty() ? "✓" : " ✓";
    if (m_button->text != want) m_button->text = want;
}

void OwnedTick::describe(platform::Describer<OwnedTick>& d) { d.field("item", &OwnedTick::item); }

}  // namespace game

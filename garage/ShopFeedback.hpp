#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Button;
class Label;
class Panel;
class Widget;
}  // namespace platform

namespace game {

/// What the shops say: a refused purchase shakes its price in red and says why; a purchase says what was bought
/// while the coins taken rise from the coin label and fade. One message shows at a time, for a few seconds, in
/// the player's language. The shops call the static operations; a scene without this behaviour says nothing.
class ShopFeedback final : public platform::Behaviour {
public:
    static constexpr float kMessageSeconds = 3.5f;  ///< How long a message stays.
    static constexpr float kShakeSeconds = 0.6f;    ///< How long a refused price shakes.
    static constexpr float kDeltaSeconds = 1.6f;    ///< How long the coins taken stay under the coin label.

    platform::Label* message = nullptr;         ///< The message line (on this object's panel).
    platform::Label* delta = nullptr;           ///< The coins taken ("−2000").
    std::vector<platform::Object*> coinLabels;  ///< The coin labels; `delta` shows under the active one.

    ~ShopFeedback() override;
    void onCreate() override;
    void onFrame() override;

    /// Not enough coins: `need` coins (or more than `need`, for the plate) against `have`; `price` is the
    /// widget showing the price (or an object holding one), which shakes.
    static void refused(int need, int have, platform::Object* price, bool moreThan = false);
    /// `item` (in the player's language) was bought for `price` coins.
    static void bought(const std::string& item, int price);
    /// Any other short message.
    static void say(const std::string& text);

    static void describe(platform::Describer<ShopFeedback>& d);

private:
    void show(const std::string& text, bool warning);
    void shake(platform::Object* price);
    void endShake();

    static inline ShopFeedback* s_current = nullptr;  ///< The one of the scene on show.

    platform::Panel* m_panel = nullptr;
    float m_messageLeft = 0;
    float m_deltaLeft = 0;
    float m_deltaY = 0;
    platform::Widget* m_shaking = nullptr;
    float m_shakeLeft = 0;
    float m_shakeX = 0;
    platform::Color m_shakeColor;
};

/// The tick on a shop button: while the current car owns `item` ("paint.red", "rim.3", "spoiler.2", "niva"),
/// the button's text (its message key's text, or none) ends in "✓".
class OwnedTick final : public platform::Behaviour {
public:
    std::string item;

    void onStart() override;
    void onFrame() override;
    static void describe(platform::Describer<OwnedTick>& d);

private:
    platform::Button* m_button = nullptr;
    std::string m_shown;  ///< The text set last, to tell when the language changed it.
};

/// The ownership value of `item` ("paint.red", "rim.3", "spoiler.2", "niva") for car `car` (0 or 1): null for an
/// unknown item or car and for the free ones (white, rim 1, no spoiler), which have none.
const int* itemOwnership(const std::string& item, int car);
/// The name of `item` in the player's language ("Red paint", "Rim 3").
std::string itemName(const std::string& item);

}  // namespace game

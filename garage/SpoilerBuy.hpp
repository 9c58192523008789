#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The spoiler panel's Buy button: takes the price, then marks owned the first of the current car's spoilers
/// that is on show (with none on show the coins are taken and nothing becomes owned).
class SpoilerBuy final : public platform::Behaviour {
public:
    static constexpr int kSpoilerPrice = 3000;  ///< Coins; exactly this much is enough.

    platform::Object* priceSpoiler = nullptr;  ///< The spoiler price tag.

    void onClickBuy();

    static void describe(platform::Describer<SpoilerBuy>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The admin button: adds 100000 coins and hides itself until its scene loads again.
class Hack final : public platform::Behaviour {
public:
    static constexpr int kBonusCoins = 100000;

    platform::Object* AdminButton = nullptr;  ///< The admin button's object.

    /// Button-bindable.
    void onClickHack();
    static void describe(platform::Describer<Hack>& d);
};

}  // namespace game

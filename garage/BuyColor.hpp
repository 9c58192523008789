#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The paint price tag's Buy button: pays once, then makes every coloured paint selected on the current car
/// owned. The payment does not depend on what is selected (with white selected nothing becomes owned).
class BuyColor final : public platform::Behaviour {
public:
    static constexpr int kPaintPrice = 2000;  ///< Coins per purchase; exactly this much is enough.

    platform::Object* ColorPrice = nullptr;  ///< Paint price tag.

    void Buy();

    static void describe(platform::Describer<BuyColor>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The rim panel's Buy button: pays for the rim sets 2..6 of the current car that are on show.
class DiskBuy final : public platform::Behaviour {
public:
    static constexpr int kRimPrice = 2000;  ///< Coins per rim set; exactly this much is enough.

    platform::Object* PriceDisk = nullptr;  ///< The rim price tag.

    /// Tests rim sets 2..6 one after another, each on the coins the ones before it left: every set on show is
    /// bought while the coins last (one press can buy several when several are on show).
    void onClickBuy();

    static void describe(platform::Describer<DiskBuy>& d);
};

}  // namespace game

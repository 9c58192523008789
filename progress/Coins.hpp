#pragma once

#include <cstdint>
#include <limits>

namespace game {

/// `coins + delta`, saturated at the 32-bit bounds: a balance never wraps into the negative (or positive)
/// range, however many rewards are added. Every change of coins goes through this.
constexpr int coinsPlus(int coins, std::int64_t delta) {
    const std::int64_t sum = static_cast<std::int64_t>(coins) + delta;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game

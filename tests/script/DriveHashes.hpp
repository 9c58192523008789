#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dgtest {

/// A seeded headless drive on roads with scripted inputs (throttle, steering both ways, a slide on the brake,
/// reverse): 60 s of game time. Returns one hash of the car body's world position and rotation (their exact
/// bits) at the end of each second, or an empty list with `error` set. Starts from fresh statics and an empty
/// store in memory, so runs in one process are as independent as runs in two.
std::vector<std::uint64_t> driveHashes(const std::string& rootDir, std::uint64_t seed, std::string& error);

}  // namespace dgtest

#pragma once

#include "platform/core/Present.hpp"

namespace game {

// The engine's check, for the game's free helper functions; behaviours call their own member, which names their
// scene and object.
using platform::present;

}  // namespace game

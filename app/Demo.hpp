#pragma once

#include <string>

#include "platform/runtime/Runtime.hpp"

namespace game {

/// The attract mode: starts the game and plays it by itself (garage, controls, a drive with slides, back to
/// the garage), printing what happened (coins, distance, top speed) and writing pictures into `shotsDir`.
/// Returns the exit code.
int runDemo(platform::Runtime& runtime, const std::string& shotsDir);

}  // namespace game

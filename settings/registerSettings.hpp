#pragma once

namespace game {
/// Registers the settings behaviours.
void registerSettings();
}  // namespace game

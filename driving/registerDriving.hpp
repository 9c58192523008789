#pragma once

namespace game {
/// Registers the vehicle controller's behaviours: CarControl, drift, DriftInGame, EasySuspension.
void registerDriving();
}  // namespace game

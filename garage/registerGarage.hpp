#pragma once

namespace game {
/// Registers the garage's behaviours.
void registerGarage();
}  // namespace game

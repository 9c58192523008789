#pragma once

namespace game {
/// Registers the progress and scene-flow behaviours.
void registerProgress();
}  // namespace game

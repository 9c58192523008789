#pragma once

namespace game {
/// Registers every engine component type and every behaviour of the game (before any scene is read).
void registerGame();
}  // namespace game

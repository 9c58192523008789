#pragma once

namespace game {
/// Registers the advertising behaviours.
void registerAds();
}  // namespace game

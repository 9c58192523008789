/*
 * Takes the engine's current graphics settings, changes two of them and hands the whole set back,
 * so the rest stay as they were.
 */
#include "driving/TargetFps.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void TargetFps::onStart() {
    platform::GraphicsSettings g = platform::engine().graphics();
    g.vSyncCount = 0;
    g.targetFrameRate = targetFrameRate;
    platform::engine().setGraphics(g);
}

void TargetFps::describe(platform::Describer<TargetFps>& d) { d.field("targetFrameRate", &TargetFps::targetFrameRate); }

}  // namespace game

#include "driving/TargetFps.hpp"

#include "platform/core/Engine.hpp"

namespace game {

void TargetFps::onStart() {
    platform::GraphicsSettings g = platform::engine().graphics();
    g.vSyncCount = 0;
    g.targetFrameRate = targetFrameRate;
    platform::engine().setGraphics(g);
}

}  // namespace game

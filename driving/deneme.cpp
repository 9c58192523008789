/*
 * Both contact callbacks start one coroutine, which takes its target by value so that it outlasts
 * the wait.
 */
#include "driving/deneme.hpp"

#include "platform/core/Object.hpp"

namespace game {

void deneme::onCollisionBegin(const platform::Collision&) { startRoutine(moveAfterWait(kBegin)); }

void deneme::onCollisionEnd(const platform::Collision&) { startRoutine(moveAfterWait(kEnd)); }

platform::Routine deneme::moveAfterWait(platform::Vec3 to) {
    co_await platform::waitSeconds(kWaitSeconds);
    transform().setPosition(to);
}

}  // namespace game

/*
 * Hides a cheat-only control by deactivating the object it sits on.
 */
#include "progress/CheatsOnly.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"

namespace game {

void CheatsOnly::onCreate() {
    if (!platform::cheatsEnabled()) object().setActive(false);
}

}  // namespace game

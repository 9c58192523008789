/*
 * Tests a reference for null and logs a missing one.
 */
#include "progress/Missing.hpp"

#include <set>
#include <string>

#include "platform/core/Log.hpp"

namespace game {

bool present(const void* p, const char* what) {
    if (p) return true;
    static std::set<std::string> reported;
    // insert reports true only for a new name, so repeated checks log once.
    if (reported.insert(what).second)
        platform::logLine("game", std::string(what) + " is not set in the scene; the step that needs it is skipped");
    return false;
}

}  // namespace game

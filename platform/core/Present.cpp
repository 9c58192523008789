/*
 * Checks a pointer and, when it is null, builds a message that names the scene and object and logs
 * it once per distinct text. Callers can therefore check on every frame without flooding the log.
 */
#include "platform/core/Present.hpp"

#include <set>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

namespace {

bool report(const std::string& message) {
    static std::set<std::string> reported;
    if (reported.insert(message).second) logLine("game", message);
    return false;
}

}  // namespace

bool present(const Component& owner, const void* p, std::string_view what) {
    if (p) return true;
    // Without an object there is no scene or path to name.
    if (!owner.attached()) return present(p, what);
    const std::string_view type = owner.typeName();
    // For type "CarBuy", "CarBuy.PlayButton" becomes "PlayButton", while "CarBuyer" stays whole.
    if (!type.empty() && what.substr(0, type.size()) == type) {
        const std::string_view rest = what.substr(type.size());
        if (rest.substr(0, 1) == ".") what = rest.substr(1);
        else if (rest.substr(0, 2) == ": ") what = rest.substr(2);
    }
    const std::string path = owner.object().path();
    return report(owner.scene().name() + ":" + (path.empty() ? "/" : path) + ": " + std::string(what) + " is not set");
}

bool present(const void* p, std::string_view what) {
    if (p) return true;
    return report(std::string(what) + " is not set");
}

}  // namespace platform

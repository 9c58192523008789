/*
 * Switches a car's rims and spoilers so that one choice is active at a time, and collects the
 * objects to switch. findSpoilers and gatherTag look them up by tag. garageRims and garageSpoilers
 * hand over those already held for a car, in the form showRim and showSpoiler take.
 */
#include "garage/Showing.hpp"

#include <string>

#include "garage/DiskGameObjects.hpp"
#include "garage/SpoilerGameObjects.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace game {

void showRim(const RimLists& lists, int k) {
    if (k < 1 || k > 6) return;
    for (int i = 1; i <= 6; ++i)
        for (platform::Object* o : *lists[static_cast<std::size_t>(i - 1)])
            if (o) o->setActive(i == k);
}

void showSpoiler(const SpoilerRefs& spoilers, int s) {
    // Zero passes this check and matches no spoiler, so the loop switches off every one present.
    if (s < 0 || s > 5) return;
    for (int i = 1; i <= 5; ++i)
        if (platform::Object* o = spoilers[static_cast<std::size_t>(i - 1)]) o->setActive(i == s);
}

bool rimOnShow(const RimList& list) { return !list.empty() && list.front() && list.front()->activeSelf(); }

RimList gatherTag(const platform::Object& anchor, const char* tag) { return anchor.scene().findAllWithTag(tag); }

RimLists garageRims(int car) {
    using D = DiskGameObjects;
    // These are addresses of the shared lists, so a list refilled later is seen through them;
    // garageSpoilers copies the object pointers and must be called again after a change.
    if (car == 1) return {&D::disk1N, &D::disk2N, &D::disk3N, &D::disk4N, &D::disk5N, &D::disk6N};
    return {&D::disk1, &D::disk2, &D::disk3, &D::disk4, &D::disk5, &D::disk6};
}

SpoilerRefs garageSpoilers(int car) {
    using S = SpoilerGameObjects;
    if (car == 1) return {S::spoiler1N, S::spoiler2N, S::spoiler3N, S::spoiler4N, S::spoiler5N};
    return {S::spoiler1, S::spoiler2, S::spoiler3, S::spoiler4, S::spoiler5};
}

void findSpoilers(const platform::Object& anchor, const std::array<platform::Object**, 5>& vaz,
                  const std::array<platform::Object**, 5>& niva) {
    const platform::Scene& s = anchor.scene();
    for (std::size_t k = 0; k < 5; ++k) {
        // k = 0 gives the tags "Spoiler1" and "Spoiler1N".
        const std::string tag = "Spoiler" + std::to_string(k + 1);
        *vaz[k] = s.findWithTag(tag);
        *niva[k] = s.findWithTag(tag + "N");
    }
}

}  // namespace game

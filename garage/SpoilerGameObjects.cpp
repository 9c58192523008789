/*
 * Fills the shared references to both cars' spoilers on creation, then puts the stored spoiler on
 * car 0 at the start. The finds have to come first, since showing a spoiler needs its object.
 */
#include "garage/SpoilerGameObjects.hpp"

#include "garage/Showing.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

void SpoilerGameObjects::onCreate() {
    // The addresses of the static pointers are passed so that findSpoilers can write to them; the
    // first list is car 0, the second car 1.
    findSpoilers(object(), {&spoiler1, &spoiler2, &spoiler3, &spoiler4, &spoiler5},
                 {&spoiler1N, &spoiler2N, &spoiler3N, &spoiler4N, &spoiler5N});
}

void SpoilerGameObjects::onStart() { showSpoiler(garageSpoilers(0), PlayerPrefsSpoiler::spoilerData); }

void SpoilerGameObjects::describe(platform::Describer<SpoilerGameObjects>& d) {
    d.staticField("spoiler1", &spoiler1).staticField("spoiler2", &spoiler2).staticField("spoiler3", &spoiler3);
    d.staticField("spoiler4", &spoiler4).staticField("spoiler5", &spoiler5).staticField("spoiler1N", &spoiler1N);
    d.staticField("spoiler2N", &spoiler2N).staticField("spoiler3N", &spoiler3N);
    d.staticField("spoiler4N", &spoiler4N).staticField("spoiler5N", &spoiler5N);
}

}  // namespace game

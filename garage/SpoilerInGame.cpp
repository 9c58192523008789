/*
 * Finds both cars' spoilers in the driving scene and shows the stored one of the car being driven,
 * all within onCreate. The references belong to this instance, unlike the static ones of
 * SpoilerGameObjects.
 */
#include "garage/SpoilerInGame.hpp"

#include "garage/CarSelect.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

void SpoilerInGame::onCreate() {
    findSpoilers(object(), {&spoiler1, &spoiler2, &spoiler3, &spoiler4, &spoiler5},
                 {&spoiler1N, &spoiler2N, &spoiler3N, &spoiler4N, &spoiler5N});
    // Has to follow the finds: the braced lists copy the pointers as they are at this moment, so
    // earlier they would hold the old values. A car index other than 0 or 1 leaves the spoilers as
    // the scene has them.
    if (CarSelect::currentCar == 1)
        showSpoiler({spoiler1N, spoiler2N, spoiler3N, spoiler4N, spoiler5N}, PlayerPrefsSpoiler::spoilerDataN);
    else if (CarSelect::currentCar == 0)
        showSpoiler({spoiler1, spoiler2, spoiler3, spoiler4, spoiler5}, PlayerPrefsSpoiler::spoilerData);
}

void SpoilerInGame::describe(platform::Describer<SpoilerInGame>& d) {
    d.field("spoiler1", &SpoilerInGame::spoiler1).field("spoiler2", &SpoilerInGame::spoiler2);
    d.field("spoiler3", &SpoilerInGame::spoiler3).field("spoiler4", &SpoilerInGame::spoiler4);
    d.field("spoiler5", &SpoilerInGame::spoiler5).field("spoiler1N", &SpoilerInGame::spoiler1N);
    d.field("spoiler2N", &SpoilerInGame::spoiler2N).field("spoiler3N", &SpoilerInGame::spoiler3N);
    d.field("spoiler4N", &SpoilerInGame::spoiler4N).field("spoiler5N", &SpoilerInGame::spoiler5N);
}

}  // namespace game

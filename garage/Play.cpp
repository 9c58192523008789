/*
 * Requests the next scene and saves what the current car is wearing in the garage. PlayGame picks
 * the rim lists, spoilers and progress values of that car; storeOnShow reads the objects' own
 * active flags and writes the matching numbers. Each write to a progress value is followed by its
 * update call. The selection thus comes from the objects on show, not from a remembered click.
 */
#include "garage/Play.hpp"

#include <array>
#include <string>
#include <vector>

#include "garage/CarSelect.hpp"
#include "garage/DiskGameObjects.hpp"
#include "garage/SpoilerGameObjects.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

namespace {

using List = std::vector<platform::Object*>;

/// Stores what is on show on one car: the highest rim set whose first object is active, and the highest spoiler
/// that is active (0 when none is).
void storeOnShow(const platform::Behaviour& self, const std::array<const List*, 6>& rims,
                 const std::array<platform::Object*, 5>& spoilers, int& diskData, void (*updateDisk)(),
                 int& spoilerData, void (*updateSpoiler)(), const char* car) {
    // Runs upwards without stopping, so a later set overwrites an earlier one: with sets 2 and 4
    // active, 2 is stored first and 4 stays. With no set active the old number is kept.
    for (int k = 1; k <= 6; ++k) {
        const List& list = *rims[static_cast<std::size_t>(k - 1)];
        const std::string what = std::string("Play: the ") + car + "'s rim lists (one object each)";
        // The first object stands for its whole set; an empty list is treated as a missing object.
        if (!self.present(list.empty() ? nullptr : list.front(), what.c_str())) continue;
        if (list.front()->activeSelf()) {
            diskData = k;
            updateDisk();
        }
    }
    bool any = false;
    for (int k = 1; k <= 5; ++k) {
        platform::Object* s = spoilers[static_cast<std::size_t>(k - 1)];
        const std::string what = std::string("Play: the ") + car + "'s spoilers";
        if (!self.present(s, what.c_str())) continue;
        if (s->activeSelf()) {
            spoilerData = k;
            updateSpoiler();
            any = true;
        }
    }
    // Having no spoiler is a choice of its own; without this step the number stored earlier would
    // stay.
    if (!any) {
        spoilerData = 0;
        updateSpoiler();
    }
}

}  // namespace

void Play::PlayGame() {
    platform::loadScene(platform::activeSceneBuildIndex() + 1);
    // The load happens after this returns: the garage's objects are still there to read.
    using D = DiskGameObjects;
    using S = SpoilerGameObjects;
    // With any other car index the scene is still requested but nothing is stored.
    if (CarSelect::currentCar == 1) {
        storeOnShow(*this, {&D::disk1N, &D::disk2N, &D::disk3N, &D::disk4N, &D::disk5N, &D::disk6N},
                    {S::spoiler1N, S::spoiler2N, S::spoiler3N, S::spoiler4N, S::spoiler5N}, PlayerPrefsDisk::diskDataN,
                    &PlayerPrefsDisk::UpdateDiskDataN, PlayerPrefsSpoiler::spoilerDataN,
                    &PlayerPrefsSpoiler::UpdateSpoilerDataN, "Niva");
    } else if (CarSelect::currentCar == 0) {
        storeOnShow(*this, {&D::disk1, &D::disk2, &D::disk3, &D::disk4, &D::disk5, &D::disk6},
                    {S::spoiler1, S::spoiler2, S::spoiler3, S::spoiler4, S::spoiler5}, PlayerPrefsDisk::diskData,
                    &PlayerPrefsDisk::UpdateDiskData, PlayerPrefsSpoiler::spoilerData,
                    &PlayerPrefsSpoiler::UpdateSpoilerData, "Vaz");
    }
}

void Play::describe(platform::Describer<Play>& d) { d.op("PlayGame", &Play::PlayGame); }

}  // namespace game

/*
 * Fits the driven car with its rims in one step: the current car number picks the lists, the tags
 * and the stored rim number, then the tagged objects are gathered and the stored set is shown. Any
 * other car number leaves all lists untouched.
 */
#include "garage/DiskInGame.hpp"

#include "garage/CarSelect.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsDisk.hpp"

namespace game {

void DiskInGame::onCreate() {
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return;
    // The array holds pointers to the static lists, so the loop below fills those lists themselves
    // even though the array is const.
    const RimLists lists = car == 1 ? RimLists{&disk1N, &disk2N, &disk3N, &disk4N, &disk5N, &disk6N}
                                    : RimLists{&disk1, &disk2, &disk3, &disk4, &disk5, &disk6};
    const char* const vazTags[6] = {"Disk1", "Disk2", "Disk3", "Disk4", "Disk5", "Disk6"};
    const char* const nivaTags[6] = {"disk1N", "disk2N", "disk3N", "disk4N", "disk5N", "disk6N"};
    for (std::size_t i = 0; i < 6; ++i) *lists[i] = gatherTag(object(), car == 1 ? nivaTags[i] : vazTags[i]);
    // Runs after the loop because it works on the lists just filled.
    showRim(lists, car == 1 ? PlayerPrefsDisk::diskDataN : PlayerPrefsDisk::diskData);
}

void DiskInGame::describe(platform::Describer<DiskInGame>& d) {
    d.staticField("disk1", &disk1).staticField("disk2", &disk2).staticField("disk3", &disk3);
    d.staticField("disk4", &disk4).staticField("disk5", &disk5).staticField("disk6", &disk6);
    d.staticField("disk1N", &disk1N).staticField("disk2N", &disk2N).staticField("disk3N", &disk3N);
    d.staticField("disk4N", &disk4N).staticField("disk5N", &disk5N).staticField("disk6N", &disk6N);
}

}  // namespace game

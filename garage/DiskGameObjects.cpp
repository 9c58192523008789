/*
 * Fills the static rim lists of both cars in onCreate and applies car 0's stored rim set in
 * onStart. Gathering has to come before any set is switched off, because the tag search finds
 * active objects only.
 */
#include "garage/DiskGameObjects.hpp"

#include "garage/Showing.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsDisk.hpp"

namespace game {

void DiskGameObjects::onCreate() {
    // Tags and lists pair up by position, so both arrays must keep the same order: entry 7 puts
    // the objects tagged disk2N into disk2N. The first six tags start with a capital, the others
    // do not.
    const char* const tags[12] = {"Disk1",  "Disk2",  "Disk3",  "Disk4",  "Disk5",  "Disk6",
                                  "disk1N", "disk2N", "disk3N", "disk4N", "disk5N", "disk6N"};
    RimList* const lists[12] = {&disk1,  &disk2,  &disk3,  &disk4,  &disk5,  &disk6,
                                &disk1N, &disk2N, &disk3N, &disk4N, &disk5N, &disk6N};
    for (int i = 0; i < 12; ++i) *lists[i] = gatherTag(object(), tags[i]);
}

void DiskGameObjects::onStart() { showRim(garageRims(0), PlayerPrefsDisk::diskData); }

void DiskGameObjects::describe(platform::Describer<DiskGameObjects>& d) {
    d.staticField("disk1", &disk1).staticField("disk2", &disk2).staticField("disk3", &disk3);
    d.staticField("disk4", &disk4).staticField("disk5", &disk5).staticField("disk6", &disk6);
    d.staticField("disk1N", &disk1N).staticField("disk2N", &disk2N).staticField("disk3N", &disk3N);
    d.staticField("disk4N", &disk4N).staticField("disk5N", &disk5N).staticField("disk6N", &disk6N);
}

}  // namespace game

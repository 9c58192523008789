/*
 * Holds rim ownership, the selected rim sets and the graphics quality in static fields that mirror
 * the store. Load reads them all together, and each Update method writes back a single field.
 * Buying and selecting are separate keys, so a change that touches both needs both Update calls,
 * made after the fields are set.
 */
#include "progress/PlayerPrefsDisk.hpp"

#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/Prefs.hpp"

namespace game {

// Being static, it needs no instance, and it replaces every field, including changes that have not
// been written yet.
void PlayerPrefsDisk::Load() {
    const platform::Store& s = platform::store();
    disk1 = s.getInt("Disk1", 0);
    disk2 = s.getInt("Disk2", 0);
    disk3 = s.getInt("Disk3", 0);
    disk4 = s.getInt("Disk4", 0);
    disk5 = s.getInt("Disk5", 0);
    disk6 = s.getInt("Disk6", 0);
    // The selection defaults to 1, not 0, because rim sets count from 1. Until the first Load the
    // field holds its initial 0, which names no set.
    diskData = s.getInt("DiskData", 1);
    disk2N = s.getInt("Disk2N", 0);
    disk3N = s.getInt("Disk3N", 0);
    disk4N = s.getInt("Disk4N", 0);
    disk5N = s.getInt("Disk5N", 0);
    disk6N = s.getInt("Disk6N", 0);
    diskDataN = s.getInt("DiskDataN", 1);
    // Taken as stored, with no range check here; the code that sets the field keeps it within 0 to
    // 2.
    quality = s.getInt("Quality", 0);
}

// The ownership keys pass 0, the same default as in Load, so an absent key reads as not owned.
void PlayerPrefsDisk::UpdateDisk1() { prefs::writeInt("Disk1", disk1, 0); }
void PlayerPrefsDisk::UpdateDisk2() { prefs::writeInt("Disk2", disk2, 0); }
void PlayerPrefsDisk::UpdateDisk3() { prefs::writeInt("Disk3", disk3, 0); }
void PlayerPrefsDisk::UpdateDisk4() { prefs::writeInt("Disk4", disk4, 0); }
void PlayerPrefsDisk::UpdateDisk5() { prefs::writeInt("Disk5", disk5, 0); }
void PlayerPrefsDisk::UpdateDisk6() { prefs::writeInt("Disk6", disk6, 0); }
// Passes 1 to agree with Load; a 0 here would no longer match what an absent key means.
void PlayerPrefsDisk::UpdateDiskData() { prefs::writeInt("DiskData", diskData, 1); }
void PlayerPrefsDisk::UpdateDisk2N() { prefs::writeInt("Disk2N", disk2N, 0); }
void PlayerPrefsDisk::UpdateDisk3N() { prefs::writeInt("Disk3N", disk3N, 0); }
void PlayerPrefsDisk::UpdateDisk4N() { prefs::writeInt("Disk4N", disk4N, 0); }
void PlayerPrefsDisk::UpdateDisk5N() { prefs::writeInt("Disk5N", disk5N, 0); }
void PlayerPrefsDisk::UpdateDisk6N() { prefs::writeInt("Disk6N", disk6N, 0); }
// The second car's selection follows the same rule, with default 1.
void PlayerPrefsDisk::UpdateDiskDataN() { prefs::writeInt("DiskDataN", diskDataN, 1); }
void PlayerPrefsDisk::UpdateQuality() { prefs::writeInt("Quality", quality, 0); }

// Registers the fields and methods by name, so a new key needs a field, a line in Load, an Update
// method and an entry here.
void PlayerPrefsDisk::describe(platform::Describer<PlayerPrefsDisk>& d) {
    d.staticField("disk1", &disk1).staticField("disk2", &disk2).staticField("disk3", &disk3);
    d.staticField("disk4", &disk4).staticField("disk5", &disk5).staticField("disk6", &disk6);
    d.staticField("diskData", &diskData).staticField("disk2N", &disk2N).staticField("disk3N", &disk3N);
    d.staticField("disk4N", &disk4N).staticField("disk5N", &disk5N).staticField("disk6N", &disk6N);
    d.staticField("diskDataN", &diskDataN).staticField("quality", &quality);
    d.op("UpdateDisk1", &UpdateDisk1).op("UpdateDisk2", &UpdateDisk2).op("UpdateDisk3", &UpdateDisk3);
    d.op("UpdateDisk4", &UpdateDisk4).op("UpdateDisk5", &UpdateDisk5).op("UpdateDisk6", &UpdateDisk6);
    d.op("UpdateDiskData", &UpdateDiskData).op("UpdateDisk2N", &UpdateDisk2N).op("UpdateDisk3N", &UpdateDisk3N);
    d.op("UpdateDisk4N", &UpdateDisk4N).op("UpdateDisk5N", &UpdateDisk5N).op("UpdateDisk6N", &UpdateDisk6N);
    d.op("UpdateDiskDataN", &UpdateDiskDataN).op("UpdateQuality", &UpdateQuality).op("Load", &Load);
}

}  // namespace game

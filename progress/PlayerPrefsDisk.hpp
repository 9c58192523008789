#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Mirror of rim ownership and the selected rim set (1..6) of both cars, and the graphics quality level (0..2).
/// Loads when its object is created. There is no ownership key for the Niva's rim set 1.
class PlayerPrefsDisk final : public platform::Behaviour {
public:
    static inline int disk1 = 0;      ///< "Disk1": loaded, written by nothing, read by nothing else.
    static inline int disk2 = 0;      ///< "Disk2": Vaz owns rim set 2.
    static inline int disk3 = 0;      ///< "Disk3"
    static inline int disk4 = 0;      ///< "Disk4"
    static inline int disk5 = 0;      ///< "Disk5"
    static inline int disk6 = 0;      ///< "Disk6"
    static inline int diskData = 0;   ///< "DiskData": Vaz's selected rim set, default 1 when loaded.
    static inline int disk2N = 0;     ///< "Disk2N": Niva owns rim set 2.
    static inline int disk3N = 0;     ///< "Disk3N"
    static inline int disk4N = 0;     ///< "Disk4N"
    static inline int disk5N = 0;     ///< "Disk5N"
    static inline int disk6N = 0;     ///< "Disk6N"
    static inline int diskDataN = 0;  ///< "DiskDataN": Niva's selected rim set, default 1 when loaded.
    static inline int quality = 0;    ///< "Quality": graphics quality level 0..2.

    void onCreate() override { Load(); }
    static void Load();

    static void UpdateDisk1();
    static void UpdateDisk2();
    static void UpdateDisk3();
    static void UpdateDisk4();
    static void UpdateDisk5();
    static void UpdateDisk6();
    static void UpdateDiskData();
    static void UpdateDisk2N();
    static void UpdateDisk3N();
    static void UpdateDisk4N();
    static void UpdateDisk5N();
    static void UpdateDisk6N();
    static void UpdateDiskDataN();
    static void UpdateQuality();

    static void describe(platform::Describer<PlayerPrefsDisk>& d);
};

}  // namespace game

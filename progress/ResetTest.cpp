/*
 * Clears part of the progress in two passes: first the mirror fields of both preference classes
 * are zeroed, then each one's update operation writes it to the store. A field zeroed without its
 * update would get its old value back at the next load.
 */
#include "progress/ResetTest.hpp"

#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void ResetTest::ResettTest() {
    platform::StoreBatch batch;  // every key of the reset reaches the disk together
    using M = PlayerPrefsManager;
    using D = PlayerPrefsDisk;
    M::money = 0;
    M::test1 = 0;
    M::red = 0;
    M::green = 0;
    M::black = 0;
    M::yellow = 0;
    M::redNiva = 0;
    M::greenNiva = 0;
    M::blackNiva = 0;
    M::yellowNiva = 0;
    D::disk2 = 0;
    D::disk3 = 0;
    D::disk4 = 0;
    D::disk5 = 0;
    D::disk2N = 0;
    D::disk3N = 0;
    D::disk4N = 0;
    D::disk5N = 0;

    // These calls take no arguments and write whatever the fields hold, so they must follow the
    // assignments above. A new field in the reset needs a line in both passes.
    M::UpdateCoins();
    M::UpdateNiva();
    M::UpdateRed();
    M::UpdateGreen();
    M::UpdateYellow();
    M::UpdateBlack();
    M::UpdateRedNiva();
    M::UpdateGreenNiva();
    M::UpdateYellowNiva();
    M::UpdateBlackNiva();
    D::UpdateDisk2();
    D::UpdateDisk3();
    D::UpdateDisk4();
    D::UpdateDisk5();
    D::UpdateDisk2N();
    D::UpdateDisk3N();
    D::UpdateDisk4N();
    D::UpdateDisk5N();
}

void ResetTest::describe(platform::Describer<ResetTest>& d) { d.op("ResettTest", &ResetTest::ResettTest); }

}  // namespace game

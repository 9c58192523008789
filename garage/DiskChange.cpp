/*
 * Lets the player try rims on: the six handlers pass their number to preview, which changes the
 * rims on the current car and then sets the price tag from the ownership flag. Nothing is stored
 * here; DiskBuy later works from whichever set is on show.
 */
#include "garage/DiskChange.hpp"

#include "garage/CarSelect.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsDisk.hpp"

namespace game {

namespace {

/// The ownership flag of rim set k (2..6) of a car.
int owned(int car, int k) {
    using P = PlayerPrefsDisk;
    // The flags are read at each call, so a set bought since the last press counts as owned.
    const int vaz[5] = {P::disk2, P::disk3, P::disk4, P::disk5, P::disk6};
    const int niva[5] = {P::disk2N, P::disk3N, P::disk4N, P::disk5N, P::disk6N};
    return car == 1 ? niva[k - 2] : vaz[k - 2];
}

}  // namespace

void DiskChange::preview(int k) {
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return;
    showRim(garageRims(car), k);
    if (!present(priceDisk, "DiskChange.priceDisk")) return;
    // The test for set 1 must come first: that set has no flag, and owned(car, 1) would read index
    // -1.
    priceDisk->setActive(k != 1 && owned(car, k) == 0);
}

void DiskChange::onClickButton1() { preview(1); }
void DiskChange::onClickButton2() { preview(2); }
void DiskChange::onClickButton3() { preview(3); }
void DiskChange::onClickButton4() { preview(4); }
void DiskChange::onClickButton5() { preview(5); }
void DiskChange::onClickButton6() { preview(6); }

void DiskChange::describe(platform::Describer<DiskChange>& d) {
    d.field("priceDisk", &DiskChange::priceDisk);
    d.op("onClickButton1", &DiskChange::onClickButton1).op("onClickButton2", &DiskChange::onClickButton2);
    d.op("onClickButton3", &DiskChange::onClickButton3).op("onClickButton4", &DiskChange::onClickButton4);
    d.op("onClickButton5", &DiskChange::onClickButton5).op("onClickButton6", &DiskChange::onClickButton6);
}

}  // namespace game

/*
 * Puts a spoiler on the current car for viewing and sets the price tag to match. The five numbered
 * buttons share preview, which shows the object and then asks owned whether the tag is needed.
 * Nothing is stored here: ownership is only read, and SpoilerBuy later buys whichever spoiler is
 * active.
 */
#include "garage/SpoilerChange.hpp"

#include "garage/CarSelect.hpp"
#include "garage/Showing.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

namespace {

/// The ownership flag of spoiler k (1..5) of a car.
int owned(int car, int k) {
    using P = PlayerPrefsSpoiler;
    const int vaz[5] = {P::spoiler1, P::spoiler2, P::spoiler3, P::spoiler4, P::spoiler5};
    const int niva[5] = {P::spoiler1N, P::spoiler2N, P::spoiler3N, P::spoiler4N, P::spoiler5N};
    // k is 1-based, so k = 3 reads index 2; 0 would read before the array, which is why the empty
    // button does not come through here.
    return car == 1 ? niva[k - 1] : vaz[k - 1];
}

}  // namespace

void SpoilerChange::onClickEmptyButton() {
    const int car = CarSelect::currentCar;
    if (car == 0 || car == 1) showSpoiler(garageSpoilers(car), 0);
    if (present(priceSpoiler, "SpoilerChange.priceSpoiler")) priceSpoiler->setActive(false);
}

void SpoilerChange::preview(int k) {
    const int car = CarSelect::currentCar;
    // For another car index the price tag keeps its state, unlike in onClickEmptyButton.
    if (car != 0 && car != 1) return;
    showSpoiler(garageSpoilers(car), k);
    // Only the value 1 counts as owned, so the tag shows for anything else.
    if (present(priceSpoiler, "SpoilerChange.priceSpoiler")) priceSpoiler->setActive(owned(car, k) != 1);
}

void SpoilerChange::OnClickButton1() { preview(1); }
void SpoilerChange::OnClickButton2() { preview(2); }
void SpoilerChange::OnClickButton3() { preview(3); }
void SpoilerChange::OnClickButton4() { preview(4); }
void SpoilerChange::OnClickButton5() { preview(5); }

void SpoilerChange::describe(platform::Describer<SpoilerChange>& d) {
    d.field("priceSpoiler", &SpoilerChange::priceSpoiler).op("onClickEmptyButton", &SpoilerChange::onClickEmptyButton);
    d.op("OnClickButton1", &SpoilerChange::OnClickButton1).op("OnClickButton2", &SpoilerChange::OnClickButton2);
    d.op("OnClickButton3", &SpoilerChange::OnClickButton3).op("OnClickButton4", &SpoilerChange::OnClickButton4);
    d.op("OnClickButton5", &SpoilerChange::OnClickButton5);
}

}  // namespace game

// Play stores the rim set and spoiler on show on the current car, after requesting the next scene.
#include <gtest/gtest.h>

#include "garage/CarSelect.hpp"
#include "garage/DiskChange.hpp"
#include "garage/Play.hpp"
#include "garage/SpoilerChange.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using garagetest::GarageTest;

// Pressing rim button 3 leads to a stored 3, the empty spoiler button to 0 and spoiler button 2 to
// 2. Play can be pressed twice because the garage stays loaded until the next frame.
TEST_F(GarageTest, PlayStoresWhatIsOnShowOnTheCurrentCarOnly) {
    struct Case {
        int car;
        const char *disk, *spoiler, *otherDisk, *otherSpoiler;
    };
    for (const Case c : {Case{0, "DiskData", "SpoilerData", "DiskDataN", "SpoilerDataN"},
                         Case{1, "DiskDataN", "SpoilerDataN", "DiskData", "SpoilerData"}}) {
        SCOPED_TRACE(c.car);
        startGarage();
        CarSelect::currentCar = c.car;
        shop<game::DiskChange>().onClickButton3();
        shop<game::SpoilerChange>().onClickEmptyButton();
        shop<game::Play>().PlayGame();
        EXPECT_EQ(stored(c.disk), 3);
        EXPECT_EQ(stored(c.spoiler), 0);
        shop<game::SpoilerChange>().OnClickButton2();
        shop<game::Play>().PlayGame();
        EXPECT_EQ(stored(c.spoiler), 2);
        EXPECT_EQ(stored(c.otherDisk), -1);
        EXPECT_EQ(stored(c.otherSpoiler), -1);
        frames(1);
        EXPECT_EQ(sceneNow().name(), "next") << "the load happens after Play returns";
        // Puts the keys back to -1 for the second round, which expects the Vaz's keys untouched
        // although the first round stored 3 and 2 there.
        for (const char* k : {"DiskData", "SpoilerData", "DiskDataN", "SpoilerDataN"}) platform::store().setInt(k, -1);
    }
}

// With no shop button pressed, all six rim sets and five spoilers are active, so 6 and 5 are
// stored.
TEST_F(GarageTest, PlayWithSeveralSetsOnShowStoresTheHighestAndWithNoneKeepsTheStoredSet) {
    startGarage();
    CarSelect::currentCar = 1;  // the Niva's sets and spoilers are all still on show
    shop<game::Play>().PlayGame();
    EXPECT_EQ(stored("DiskDataN"), 6);
    EXPECT_EQ(stored("SpoilerDataN"), 5);
    for (int k = 1; k <= 6; ++k)
        for (const char* w : {"A", "B"}) object("/Carousel/Niva/Rim" + std::to_string(k) + w).setActive(false);
    // A value other than the 6 just stored: if it survives, Play wrote nothing, neither 0 nor the
    // old set.
    platform::store().setInt("DiskDataN", 4);
    shop<game::Play>().PlayGame();
    EXPECT_EQ(stored("DiskDataN"), 4);
}

}  // namespace

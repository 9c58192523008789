// The rim shop and the driving scene's rims: previews switch whole sets, Buy pays for every set on show while
// the coins last, and nothing happens for a car index other than 0 or 1.
#include <gtest/gtest.h>

#include "garage/CarSelect.hpp"
#include "garage/DiskBuy.hpp"
#include "garage/DiskChange.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using game::DiskBuy;
using game::DiskChange;
using game::PlayerPrefsDisk;
using game::PlayerPrefsManager;
using garagetest::GarageTest;

TEST_F(GarageTest, RimThreeCostsExactlyTwoThousandOnEitherCar) {
    struct Case {
        int car, coins;
        bool bought;
    };
    const Case cases[] = {{0, 1999, false}, {0, 2000, true}, {1, 1999, false}, {1, 2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " coins " << c.coins);
        startGarage();
        CarSelect::currentCar = c.car;
        PlayerPrefsManager::money = c.coins;
        PlayerPrefsDisk::disk3 = PlayerPrefsDisk::disk3N = 0;
        shop<DiskChange>().onClickButton3();
        EXPECT_TRUE(active("/PriceDisk"));
        const int before = stored(c.car == 1 ? "Disk3N" : "Disk3");
        shop<DiskBuy>().onClickBuy();
        EXPECT_EQ(PlayerPrefsManager::money, c.bought ? 0 : c.coins);
        EXPECT_EQ(stored(c.car == 1 ? "Disk3N" : "Disk3"), c.bought ? 1 : before);
        EXPECT_EQ(active("/PriceDisk"), !c.bought);
        EXPECT_EQ(c.car == 1 ? PlayerPrefsDisk::disk3 : PlayerPrefsDisk::disk3N, 0) << "the other car owns nothing";
    }
}

TEST_F(GarageTest, RimButtonsSwitchWholeSetsAndTheTagFollowsOwnership) {
    startGarage();
    PlayerPrefsDisk::disk4 = 1;
    DiskChange& change = shop<DiskChange>();
    change.onClickButton5();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(rimShown("Vaz", k), k == 5) << k;
    EXPECT_TRUE(active("/PriceDisk"));
    change.onClickButton4();  // owned
    EXPECT_FALSE(active("/PriceDisk"));
    change.onClickButton6();
    change.onClickButton1();  // free
    EXPECT_FALSE(active("/PriceDisk"));
    EXPECT_TRUE(rimShown("Vaz", 1));
    EXPECT_TRUE(rimShown("Niva", 6)) << "the Niva's sets are not touched on the Vaz";
    // Rims are separate per car: the Vaz's rim 4 leaves the Niva's unowned.
    CarSelect::currentCar = 1;
    change.onClickButton4();
    EXPECT_TRUE(active("/PriceDisk"));
}

TEST_F(GarageTest, OneBuyPaysForEveryNivaSetStillOnShowWhileCoinsLast) {
    startGarage();
    CarSelect::currentCar = 1;  // the Niva's six sets are all still active: its selection was never shown
    PlayerPrefsManager::money = 5000;
    shop<DiskBuy>().onClickBuy();
    EXPECT_EQ(PlayerPrefsManager::money, 1000);
    EXPECT_EQ(PlayerPrefsDisk::disk2N, 1);
    EXPECT_EQ(PlayerPrefsDisk::disk3N, 1);
    EXPECT_EQ(PlayerPrefsDisk::disk4N, 0);
    EXPECT_EQ(stored("Money"), 1000);
    // Rim 1 is never bought.
    shop<DiskChange>().onClickButton1();
    shop<DiskBuy>().onClickBuy();
    EXPECT_EQ(PlayerPrefsManager::money, 1000);
}

TEST_F(GarageTest, AnotherCarIndexChangesNoRim) {
    startGarage();
    shop<DiskChange>().onClickButton1();  // the Vaz shows set 1 alone
    object("/PriceDisk").setActive(true);
    PlayerPrefsManager::money = 50000;
    for (int car : {2, -1}) {
        CarSelect::currentCar = car;
        shop<DiskChange>().onClickButton1();
        shop<DiskChange>().onClickButton4();
        shop<DiskBuy>().onClickBuy();
        EXPECT_TRUE(active("/PriceDisk")) << car;
        EXPECT_TRUE(rimShown("Vaz", 1)) << car;
        EXPECT_FALSE(rimShown("Vaz", 4)) << car;
        EXPECT_EQ(PlayerPrefsManager::money, 50000) << car;
    }
}

TEST_F(GarageTest, GarageShowsTheVazsStoredSetAtFirstRun) {
    struct Case {
        int data, shown;  // shown 0: nothing switched, every set keeps its scene state
    };
    for (const Case c : {Case{1, 1}, Case{6, 6}, Case{0, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.data);
        platform::store().setInt("DiskData", c.data);
        startGarage("  - { name: Progress, components: [{ type: PlayerPrefsDisk }] }\n");
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(rimShown("Vaz", k), c.shown == 0 || k == c.shown) << k;
    }
}

// The driving scene: only the current car's six lists are gathered and show its stored set.
TEST_F(GarageTest, DrivingSceneShowsTheCurrentCarsStoredSet) {
    std::string y = garagetest::garageYaml("  - { name: CarParts, components: [{ type: DiskInGame }] }\n", false);
    struct Case {
        int car;
        bool vazSwitched, nivaSwitched;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.car);
        CarSelect::currentCar = c.car;
        PlayerPrefsDisk::diskData = 2;
        PlayerPrefsDisk::diskDataN = 5;
        scene("garage", y);
        start({"garage"});
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(rimShown("Vaz", k), !c.vazSwitched || k == 2) << k;
            EXPECT_EQ(rimShown("Niva", k), !c.nivaSwitched || k == 5) << k;
        }
    }
}

}  // namespace

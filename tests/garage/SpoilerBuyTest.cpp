// The spoiler shop and the driving scene's spoiler: the price is taken before the spoiler on show is looked
// for, every spoiler costs, and the no-spoiler button hides the tag for any car index.
#include <gtest/gtest.h>

#include "garage/CarSelect.hpp"
#include "garage/SpoilerBuy.hpp"
#include "garage/SpoilerChange.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using game::PlayerPrefsManager;
using game::PlayerPrefsSpoiler;
using game::SpoilerBuy;
using game::SpoilerChange;
using garagetest::GarageTest;

// Each case goes through a whole purchase: button 2 puts spoiler 2 on show with its tag, then the
// buy button either takes the price or leaves coins, ownership and tag as they were.
TEST_F(GarageTest, SpoilerTwoCostsExactlyThreeThousandOnEitherCar) {
    struct Case {
        int car, coins;
        bool bought;
    };
    // 2999 and 3000 sit on either side of the price: one coin short is refused, the exact amount
    // is accepted and leaves 0.
    for (const Case c : {Case{0, 2999, false}, Case{0, 3000, true}, Case{1, 2999, false}, Case{1, 3000, true}}) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " coins " << c.coins);
        startGarage();
        CarSelect::currentCar = c.car;
        PlayerPrefsManager::money = c.coins;
        // Both cars' flags start at 0, so the tag must appear and the last check can tell that
        // only the current car's flag changed.
        PlayerPrefsSpoiler::spoiler2 = PlayerPrefsSpoiler::spoiler2N = 0;
        shop<SpoilerChange>().OnClickButton2();
        EXPECT_TRUE(active("/PriceSpoiler"));
        const std::string car = c.car == 1 ? "Niva" : "Vaz";
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(active("/Carousel/" + car + "/Spoiler" + std::to_string(k)), k == 2);
        // Read before the press, because a refused purchase must leave the stored value as it was,
        // whatever that is.
        const int before = stored(c.car == 1 ? "Spoiler2N" : "Spoiler2");
        shop<SpoilerBuy>().onClickBuy();
        EXPECT_EQ(PlayerPrefsManager::money, c.bought ? 0 : c.coins);
        EXPECT_EQ(stored(c.car == 1 ? "Spoiler2N" : "Spoiler2"), c.bought ? 1 : before);
        EXPECT_EQ(active("/PriceSpoiler"), !c.bought);
        EXPECT_EQ(c.car == 1 ? PlayerPrefsSpoiler::spoiler2 : PlayerPrefsSpoiler::spoiler2N, 0);
    }
}

TEST_F(GarageTest, SpoilerTagFollowsOwnershipAndSpoilerOneCostsToo) {
    startGarage();
    SpoilerChange& change = shop<SpoilerChange>();
    change.OnClickButton1();
    EXPECT_TRUE(active("/PriceSpoiler")) << "unlike rim set 1, spoiler 1 is for sale";
    // Ownership is set in the static field alone, with no purchase, so the tag has to follow that
    // field when button 3 is pressed.
    PlayerPrefsSpoiler::spoiler3 = 1;
    change.OnClickButton3();
    EXPECT_FALSE(active("/PriceSpoiler"));
    // Spoiler 1 is still unowned, so this brings the tag back; without it the tag would already be
    // hidden and the empty button's check would prove nothing.
    change.OnClickButton1();
    change.onClickEmptyButton();
    EXPECT_FALSE(active("/PriceSpoiler"));
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(active("/Carousel/Vaz/Spoiler" + std::to_string(k))) << k;
    EXPECT_TRUE(active("/Carousel/Niva/Spoiler1")) << "the Niva's spoilers are not touched";
}

TEST_F(GarageTest, BuyWithNoSpoilerOnShowTakesTheCoinsAndMarksNothing) {
    startGarage();
    shop<SpoilerChange>().onClickEmptyButton();
    PlayerPrefsManager::money = 3000;
    shop<SpoilerBuy>().onClickBuy();
    EXPECT_EQ(PlayerPrefsManager::money, 0);
    for (const char* key : {"Spoiler1", "Spoiler2", "Spoiler3", "Spoiler4", "Spoiler5"}) EXPECT_EQ(stored(key), -1);
}

TEST_F(GarageTest, NivaWithAllSpoilersOnShowOwnsOnlyTheFirstPerPress) {
    startGarage();
    CarSelect::currentCar = 1;
    // Enough for two spoilers, so a press that went on to the second one would show up as 0 coins
    // left or as spoiler2N set.
    PlayerPrefsManager::money = 6000;
    shop<SpoilerBuy>().onClickBuy();
    EXPECT_EQ(PlayerPrefsSpoiler::spoiler1N, 1);
    EXPECT_EQ(PlayerPrefsSpoiler::spoiler2N, 0);
    EXPECT_EQ(PlayerPrefsManager::money, 3000);
}

TEST_F(GarageTest, AnotherCarIndexChangesNoSpoilerButTheEmptyButtonStillHidesTheTag) {
    startGarage();
    PlayerPrefsManager::money = 9000;
    // Switched on by hand, since button 4 is expected to do nothing for car 3; the tag must
    // survive both presses and go only with the empty button.
    object("/PriceSpoiler").setActive(true);
    CarSelect::currentCar = 3;
    shop<SpoilerChange>().OnClickButton4();
    shop<SpoilerBuy>().onClickBuy();
    EXPECT_TRUE(active("/PriceSpoiler"));
    EXPECT_EQ(PlayerPrefsManager::money, 9000);
    EXPECT_TRUE(active("/Carousel/Niva/Spoiler1"));
    EXPECT_FALSE(active("/Carousel/Vaz/Spoiler4"));
    shop<SpoilerChange>().onClickEmptyButton();
    EXPECT_FALSE(active("/PriceSpoiler"));
    EXPECT_TRUE(active("/Carousel/Niva/Spoiler1"));
}

TEST_F(GarageTest, DrivingSceneShowsTheCurrentCarsStoredSpoiler) {
    const std::string y = garagetest::garageYaml(
        "  - { name: CarParts, components: [{ type: SpoilerInGame, spoiler1: /Play }] }\n", false);
    struct Case {
        int car, vazShown, nivaShown;  // -1: untouched (all five active)
    };
    // Car 0 reads spoilerData, so only Spoiler4 stays on. Car 1 reads spoilerDataN, and 0 matches
    // no k from 1 to 5, so all its spoilers go off. Car 5 changes neither set.
    for (const Case c : {Case{0, 4, -1}, Case{1, -1, 0}, Case{5, -1, -1}}) {
        SCOPED_TRACE(c.car);
        CarSelect::currentCar = c.car;
        // The two cars get different values, set before start(), as the result is checked straight
        // after it with no further frame.
        PlayerPrefsSpoiler::spoilerData = 4;
        PlayerPrefsSpoiler::spoilerDataN = 0;
        scene("garage", y);
        start({"garage"});
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(active("/Carousel/Vaz/Spoiler" + std::to_string(k)), c.vazShown < 0 || k == c.vazShown);
            EXPECT_EQ(active("/Carousel/Niva/Spoiler" + std::to_string(k)), c.nivaShown < 0 || k == c.nivaShown);
        }
        EXPECT_TRUE(active("/Play")) << "the scene's reference is overwritten by the find, not switched";
    }
}

}  // namespace

// The Niva's purchase and the controls that follow the car on show.
#include <gtest/gtest.h>

#include "garage/CarBuy.hpp"
#include "garage/CarSelect.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarBuy;
using game::CarSelect;
using game::PlayerPrefsManager;
using garagetest::GarageTest;

// Drives the CarBuy handlers in a miniature garage and compares the static coins and selection,
// the stored values and the active flags of the controls. Each case calls startGarage first and
// assigns the car index and progress statics after it, because the handlers decide by those
// statics. The last test checks the path from the static rim and spoiler choice to the models
// shown on the Niva.
TEST_F(GarageTest, NivaCostsExactlyTenThousandAndOnlyOnce) {
    struct Case {
        int car, coins, owned;
        bool bought;
    };
    // One coin short (9999) buys nothing, while exactly 10000 buys and leaves 0. An owned Niva
    // must not be paid for twice, and car 0 must not be charged.
    const Case cases[] = {{1, 9999, 0, false}, {1, 10000, 0, true}, {1, 50000, 1, false}, {0, 50000, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " coins " << c.coins << " owned " << c.owned);
        startGarage();
        CarSelect::currentCar = c.car;
        PlayerPrefsManager::money = c.coins;
        PlayerPrefsManager::test1 = c.owned;
        // The three controls start opposite to their state after a purchase, so a sale has to
        // switch each of them and a refusal none.
        object("/Play").setActive(false);
        object("/BuyNiva").setActive(true);
        object("/Customize").setActive(false);
        const int moneyBefore = stored("Money"), nivaBefore = stored("Niva");
        shop<CarBuy>().onClickBuy();
        EXPECT_EQ(PlayerPrefsManager::money, c.bought ? c.coins - 10000 : c.coins);
        EXPECT_EQ(stored("Money"), c.bought ? c.coins - 10000 : moneyBefore);
        EXPECT_EQ(stored("Niva"), c.bought ? 1 : nivaBefore);
        EXPECT_EQ(active("/BuyNiva"), !c.bought);
        EXPECT_EQ(active("/Play"), c.bought);
        EXPECT_EQ(active("/Customize"), c.bought);
    }
}

TEST_F(GarageTest, ArrowsSetTheControlsForTheCarOnShow) {
    struct Case {
        int car, owned;
        bool play, buy, customize, colorTool;
    };
    // ColorTool starts active: only the locked Niva hides it.
    const Case cases[] = {{1, 0, false, true, false, false},
                          {1, 1, true, false, true, true},
                          {0, 0, true, false, true, true},
                          {2, 0, false, true, false, true}};  // any other index: all unchanged
    // The locked Niva and index 2 expect the same Play, BuyNiva and Customize states, so ColorTool
    // is what tells a handled car from an ignored one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " owned " << c.owned);
        startGarage();
        object("/Play").setActive(false);
        object("/BuyNiva").setActive(true);
        object("/Customize").setActive(false);
        CarSelect::currentCar = c.car;
        PlayerPrefsManager::test1 = c.owned;
        shop<CarBuy>().onClickArrows();
        EXPECT_EQ(active("/Play"), c.play);
        EXPECT_EQ(active("/BuyNiva"), c.buy);
        EXPECT_EQ(active("/Customize"), c.customize);
        EXPECT_EQ(active("/ColorTool"), c.colorTool);
    }
}

TEST_F(GarageTest, NivaShowsItsStoredSelectionWhenAsked) {
    startGarage();
    EXPECT_TRUE(rimShown("Niva", 1) && rimShown("Niva", 4) && active("/Carousel/Niva/Spoiler3"))
        << "the Niva keeps its scene state until it is shown";
    game::PlayerPrefsDisk::diskDataN = 4;
    game::PlayerPrefsSpoiler::spoilerDataN = 3;
    shop<CarBuy>().onClickNiva();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(rimShown("Niva", k), k == 4) << k;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(active("/Carousel/Niva/Spoiler" + std::to_string(k)), k == 3) << k;
    EXPECT_TRUE(rimShown("Vaz", 1)) << "the Vaz is not touched";
    // Out of range (an altered store): nothing switches.
    game::PlayerPrefsDisk::diskDataN = 7;
    // Rims run from 1 to 6 and spoilers from 1 to 5, so 7 lies just past one range and -1 below
    // the other. Rim 4 and spoiler 3 from the first call must stay on.
    game::PlayerPrefsSpoiler::spoilerDataN = -1;
    shop<CarBuy>().onClickNiva();
    EXPECT_TRUE(rimShown("Niva", 4));
    EXPECT_TRUE(active("/Carousel/Niva/Spoiler3"));
}

}  // namespace

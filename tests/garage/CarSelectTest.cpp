// The carousel: exactly the child of the selected index is active, and the arrows' interactable flags keep
// the index on a child.
#include <gtest/gtest.h>

#include "garage/CarSelect.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using garagetest::GarageTest;

// Steps the carousel with ChangeCar and reads back which child is active and which arrows can be
// pressed. The argument is a step relative to the static index, not a new index: 1 goes from the
// Vaz to the Niva and -1 goes back. The same component is kept across the steps, so each check
// builds on the one before.
TEST_F(GarageTest, CarouselStartsOnTheVazAndArrowsStopAtTheEnds) {
    startGarage();
    auto interactable = [&](const char* path) { return object(path).getComponent<platform::Button>()->interactable; };
    EXPECT_TRUE(active("/Carousel/Vaz"));
    EXPECT_FALSE(active("/Carousel/Niva"));
    EXPECT_FALSE(interactable("/Prev"));
    EXPECT_TRUE(interactable("/Next"));
    auto& carousel = *object("/Carousel").getComponent<CarSelect>();
    carousel.ChangeCar(1);
    EXPECT_EQ(CarSelect::currentCar, 1);
    EXPECT_FALSE(active("/Carousel/Vaz"));
    EXPECT_TRUE(active("/Carousel/Niva"));
    EXPECT_TRUE(interactable("/Prev"));
    EXPECT_FALSE(interactable("/Next"));
    carousel.ChangeCar(-1);
    EXPECT_TRUE(active("/Carousel/Vaz"));
    EXPECT_FALSE(active("/Carousel/Niva"));
    EXPECT_FALSE(interactable("/Prev"));
}

// Two cars never have a neighbour on both sides, so this scene gives the carousel three children.
// From A at index 0, one step reaches B at index 1, where neither end is reached.
TEST_F(GarageTest, ThreeCarsLeaveBothArrowsUsableInTheMiddle) {
    scene("three",
          "scene: three\nobjects:\n"
          "  - { name: C, components: [{ type: CarSelect, previousButton: /P, nextButton: /N }],\n"
          "      children: [{ name: A }, { name: B }, { name: X }] }\n"
          "  - { name: P, components: [{ type: Button }] }\n  - { name: N, components: [{ type: Button }] }\n");
    start({"three"});
    frames(1);
    object("/C").getComponent<CarSelect>()->ChangeCar(1);
    EXPECT_TRUE(object("/P").getComponent<platform::Button>()->interactable);
    EXPECT_TRUE(object("/N").getComponent<platform::Button>()->interactable);
    EXPECT_FALSE(active("/C/A"));
    EXPECT_TRUE(active("/C/B"));
    EXPECT_FALSE(active("/C/X"));
}

}  // namespace

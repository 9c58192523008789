#pragma once

#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "tests/support/SceneTest.hpp"

namespace garagetest {

/// A garage in miniature: a carousel (CarSelect) of the two cars, each with two objects per rim tag (as a car
/// has one per wheel) and one per spoiler tag, all active as loaded; the shop behaviours and their price tags.
/// `extra` is appended to the object list; `withShop` false leaves the garage's behaviours out (the cars and
/// their carousel stand in for the driving scene's).
inline std::string garageYaml(const std::string& extra = "", bool withShop = true) {
    std::string y = "scene: garage\nobjects:\n";
    if (withShop)
        y +=
            "  - name: Shop\n    components:\n      - { type: DiskGameObjects }\n      - { type: SpoilerGameObjects }\n";
    if (withShop)
        y += "      - { type: CarBuy, PlayButton: /Play, CarBuyNiva: /BuyNiva, Customize: /Customize, "
             "ColorTool: /ColorTool }\n";
    if (withShop)
        y += "      - { type: DiskChange, priceDisk: /PriceDisk }\n      - { type: DiskBuy, PriceDisk: /PriceDisk }\n";
    if (withShop)
        y += "      - { type: SpoilerChange, priceSpoiler: /PriceSpoiler }\n"
             "      - { type: SpoilerBuy, priceSpoiler: /PriceSpoiler }\n      - { type: Play }\n";
    y += "  - { name: Carousel, components: [{ type: CarSelect, previousButton: /Prev, nextButton: /Next }],\n"
         "      children: [\n";
    for (const char* car : {"Vaz", "Niva"}) {
        const bool niva = std::string(car) == "Niva";
        y += std::string("      { name: ") + car + ", children: [\n";
        for (int k = 1; k <= 6; ++k) {
            const std::string tag = niva ? "disk" + std::to_string(k) + "N" : "Disk" + std::to_string(k);
            for (const char* wheel : {"A", "B"})
                y += "        { name: Rim" + std::to_string(k) + wheel + ", tag: " + tag + " },\n";
        }
        for (int k = 1; k <= 5; ++k)
            y += "        { name: Spoiler" + std::to_string(k) + ", tag: Spoiler" + std::to_string(k) +
                 (niva ? "N" : "") + " },\n";
        y += "      ] },\n";
    }
    y += "      ] }\n";
    for (const char* b : {"Prev", "Next"})
        y += std::string("  - { name: ") + b + ", components: [{ type: Button }] }\n";
    y += "  - { name: Play }\n  - { name: BuyNiva, active: false }\n  - { name: Customize }\n  - { name: ColorTool }\n";
    y += "  - { name: PriceDisk, active: false }\n  - { name: PriceSpoiler, active: false }\n";
    return y + extra;
}

/// Statics back to their initial values around every test: the car index, the mirrors, the gathered lists.
class GarageTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        platform::Registry::instance().resetStatics();
    }
    void TearDown() override {
        SceneTest::TearDown();
        platform::Registry::instance().resetStatics();
    }
    /// Starts the miniature garage (an empty scene "next" after it, where Play leads) and runs a frame.
    void startGarage(const std::string& extra = "") {
        scene("garage", garageYaml(extra));
        scene("next", "scene: next\nobjects: []\n");
        start({"garage", "next"});
        frames(1);
    }
    bool active(const std::string& path) { return object(path).activeSelf(); }
    /// Both objects of a rim set of a car are active.
    bool rimShown(const std::string& car, int k) {
        return active("/Carousel/" + car + "/Rim" + std::to_string(k) + "A") &&
               active("/Carousel/" + car + "/Rim" + std::to_string(k) + "B");
    }
    int stored(const char* key, int def = -1) { return platform::store().getInt(key, def); }
    template <class T>
    T& shop() {
        return *object("/Shop").getComponent<T>();
    }
};

}  // namespace garagetest

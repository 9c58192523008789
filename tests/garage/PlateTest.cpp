// The number plate: the garage shows the stored text on its four plates, a confirmation with more than the
// price in hand stores the typed text (any text), shows it, closes the panel and pays; the field takes at most
// 12 characters.
#include <gtest/gtest.h>

#include <string>

#include "garage/DoneInput.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::PlayerPrefsManager;
using garagetest::GarageTest;

const char* const kPlates[] = {"/Cars/VazFront", "/Cars/VazBack", "/Cars/NivaFront", "/Cars/NivaBack"};

// The progress, four plate texts (written in the scene as something the game never shows), the plate panel
// with its field and confirm button, and a sign.
const char* const kGarage = R"(scene: garage
objects:
  - { name: Progress, components: [{ type: PlayerPrefsManager }] }
  - { name: Cars, children: [
      { name: VazFront, components: [{ type: Text3D, text: scene }] },
      { name: VazBack, components: [{ type: Text3D, text: scene }] },
      { name: NivaFront, components: [{ type: Text3D, text: scene }] },
      { name: NivaBack, components: [{ type: Text3D, text: scene }] } ] }
  - { name: PlateCheck, components: [{ type: AwakeCarPlateCheck, textFront: /Cars/VazFront, textBack: /Cars/VazBack,
      textFront2: /Cars/NivaFront, textBack2: /Cars/NivaBack }, { type: InputNumberPlate, plate: /Panel/Input }] }
  - name: Panel
    children:
      - { name: Input, components: [{ type: InputField, text: 00-JJ-000 }] }
      - { name: Confirm, components: [{ type: DoneInput, InputPlate: /Panel/Input, PanelInputPlate: /Panel,
          textFront: /Cars/VazFront, textBack: /Cars/VazBack, textFront2: /Cars/NivaFront,
          textBack2: /Cars/NivaBack }] }
  - { name: Sign, components: [{ type: Text3D, text: scene }, { type: isimplaka, yazi: "DG 2107" }] }
)";

class PlateTest : public GarageTest {
protected:
    void startPlateGarage() {
        scene("garage", kGarage);
        start({"garage"});
        frames(1);
    }
    std::string text(const std::string& path) { return object(path).getComponent<platform::Text3D>()->text; }
    platform::InputField& field() { return *object("/Panel/Input").getComponent<platform::InputField>(); }
    void confirm() { object("/Panel/Confirm").getComponent<game::DoneInput>()->DoneClickNumberPlate(); }
    bool logged(const std::string& line) {
        for (const auto& l : platform::log().lines())
            if (l.category == "game" && l.text == line) return true;
        return false;
    }
};

TEST_F(PlateTest, GarageShowsTheStoredPlateAndLimitsTheField) {
    for (const char* stored : {static_cast<const char*>(nullptr), "AZ-77-AA-123", ""}) {
        SCOPED_TRACE(stored ? stored : "(fresh store)");
        platform::Registry::instance().resetStatics();
        if (stored) platform::store().setText("Plate", stored);
        startPlateGarage();
        for (const char* p : kPlates) EXPECT_EQ(text(p), stored ? stored : "00-JJ-000") << p;
        EXPECT_EQ(text("/Sign"), "DG 2107");
        EXPECT_EQ(field().characterLimit, 12);
    }
    // Typing more than twelve characters keeps the first twelve (code points, not bytes).
    for (auto [typed, kept] : {std::pair{"ABCDEFGHIJKLMN", "ABCDEFGHIJKL"}, {"ЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖ"}}) {
        ASSERT_TRUE(field().type(typed));
        EXPECT_EQ(field().text, kept);
    }
}

TEST_F(PlateTest, ConfirmNeedsMoreThanThePriceAndStoresAnyText) {
    struct Case {
        int coins;
        const char* typed;
        bool bought;
    };
    const Case cases[] = {
        {1999, "99-AA-999", false},   {2000, "99-AA-999", false},
        {2001, "99-AA-999", true},    {2001, "", true},  // the empty text is stored as it is, not as the default
        {1000000, "10-XY-010", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, text \"" << c.typed << "\"");
        platform::Registry::instance().resetStatics();
        platform::store().setText("Plate", "OLD-1");
        startPlateGarage();
        PlayerPrefsManager::money = c.coins;
        field().type(c.typed);
        const int storedCoins = platform::store().getInt("Money", -1);
        platform::log().clear();
        confirm();
        const std::string shown = c.bought ? c.typed : "OLD-1";
        EXPECT_EQ(PlayerPrefsManager::plateNumber, shown);
        EXPECT_EQ(platform::store().getText("Plate", "?"), shown);
        EXPECT_EQ(PlayerPrefsManager::money, c.bought ? c.coins - 2000 : c.coins);
        EXPECT_EQ(platform::store().getInt("Money", -1), c.bought ? c.coins - 2000 : storedCoins)
            << "coins written through";
        EXPECT_EQ(object("/Panel").activeSelf(), !c.bought);
        for (const char* p : kPlates) EXPECT_EQ(text(p), shown) << p;
        EXPECT_EQ(logged(c.typed), c.bought);
    }
}

TEST_F(PlateTest, EveryConfirmationPaysAgain) {
    startPlateGarage();
    PlayerPrefsManager::money = 6000;
    field().type("SAME-1");
    confirm();
    object("/Panel").setActive(true);  // the plate button opens the panel again
    confirm();
    EXPECT_EQ(PlayerPrefsManager::money, 2000);
    object("/Panel").setActive(true);
    field().type("OTHER-2");
    confirm();  // exactly the price left: not enough
    EXPECT_EQ(PlayerPrefsManager::money, 2000);
    EXPECT_TRUE(object("/Panel").activeSelf());
    EXPECT_EQ(platform::store().getText("Plate", "?"), "SAME-1");
}

}  // namespace

// The paint shop and the garage's set-up: swatch previews and the price tag, the purchase, the stored paints
// shown at the garage's first run, the turntable and the wandering camera.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "garage/BuyColor.hpp"
#include "garage/CarSelect.hpp"
#include "garage/ColorChanger.hpp"
#include "garage/awakemanager.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using game::ColorChanger;
using B = game::PlayerPrefsBoolCoolor;
using M = game::PlayerPrefsManager;
using platform::Color;
using platform::Vec3;

// The colour SetUp gives both body materials, so a body that still compares equal to it has not
// been painted.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

/// The paint tool (/Paint with its price tag), the garage set-up, a turntable tagged Player and a wandering
/// object well away from the world origin.
const char* const kPaintYaml =
    "  - { name: ColorPrice, active: false }\n"
    "  - name: Paint\n    components:\n"
    "      - { type: ColorChanger, ColorPrice: /ColorPrice, material: vazBody, materialNiva: nivaBody }\n"
    "      - { type: BuyColor, ColorPrice: /ColorPrice }\n"
    "  - { name: Setup, components: [{ type: awakemanager, vaz2107: vazBody, Niva: nivaBody }] }\n"
    "  - { name: Table, tag: Player }\n"
    "  - { name: Wanderer, transform: { position: [10, 4, 6] }, components: [{ type: cameramove },\n"
    "      { type: GarageCameraAim, target: /Table, offset: [0, 1, 0] }] }\n";

// Fixture for the paint tests. kPaintYaml holds no progress components, so a test sets flags,
// ownership and coins straight on the statics, after startPaint(), whose reset would wipe anything
// set earlier.
class PaintShopTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        // Written after the base SetUp and before a scene starts. The stream is a temporary, so
        // the file is flushed and closed by the end of the statement, before the engine can read
        // it.
        std::ofstream(scenesDir() + "/materials.yaml")
            << "materials:\n  vazBody: { color: [0.5, 0.5, 0.5, 1] }\n  nivaBody: { color: [0.5, 0.5, 0.5, 1] }\n";
    }
    /// A fresh garage with the statics back to their initial values (a table runs several in one test).
    void startPaint() {
        platform::Registry::instance().resetStatics();
        startGarage(kPaintYaml);
    }
    // Looks the material up in the running engine's assets. Fetch it anew after every start: a
    // restarted garage has its bodies grey again, whatever the previous round painted.
    platform::Material& body(const char* name) { return *engine().assets().find<platform::Material>(name); }
    ColorChanger& swatches() { return *object("/Paint").getComponent<ColorChanger>(); }
    game::BuyColor& buy() { return *object("/Paint").getComponent<game::BuyColor>(); }
};

// One coloured swatch: the method its button calls, the colour expected on the body, and pointers
// to the selected and owned statics. The members ending in N are for car 1, the others for car 0.
struct PaintRow {
    const char* name;
    void (ColorChanger::*press)();
    Color color;
    int *flag, *flagN, *owned, *ownedN;
};

// White has no row because it has no ownership static here and hides the tag unconditionally; its
// own test covers it.
const PaintRow kPaints[] = {
    {"red", &ColorChanger::red, Color::red(), &B::isRed, &B::isRedN, &M::red, &M::redNiva},
    {"black", &ColorChanger::black, Color::black(), &B::isBlack, &B::isBlackN, &M::black, &M::blackNiva},
    {"green", &ColorChanger::green, Color::green(), &B::isGreen, &B::isGreenN, &M::green, &M::greenNiva},
    {"yellow", &ColorChanger::yellow, Color::yellow(), &B::isYellow, &B::isYellowN, &M::yellow, &M::yellowNiva},
};

// The selection flags of car 0, white included, since a coloured swatch has to clear that one too.
int* const kVazFlags[5] = {&B::isRed, &B::isBlack, &B::isGreen, &B::isYellow, &B::isWhite};
int* const kNivaFlags[5] = {&B::isRedN, &B::isBlackN, &B::isGreenN, &B::isYellowN, &B::isWhiteN};

// Runs 2 cars × 4 paints × 3 ownership values, 24 garage starts in all, so one round's flags and
// colours cannot leak into the next.
TEST_F(PaintShopTest, SwatchPaintsTheCurrentCarSelectsItAloneAndShowsTheTagWhileUnowned) {
    // Ownership 2 is neither owned nor unowned: the tag keeps its state (here: shown from before).
    for (int car : {0, 1}) {
        for (const PaintRow& p : kPaints) {
            for (int owned : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << p.name << " car " << car << " owned " << owned);
                startPaint();
                CarSelect::currentCar = car;
                // All ten flags start at 1, so a cleared flag is visible. Red on car 0 must leave
                // isRed at 1, turn the Vaz's other four to 0 and keep the Niva's five at 1.
                for (int* f : kVazFlags) *f = 1;
                for (int* f : kNivaFlags) *f = 1;
                *(car == 1 ? p.ownedN : p.owned) = owned;
                object("/ColorPrice").setActive(true);
                (swatches().*p.press)();
                EXPECT_EQ(body(car == 1 ? "nivaBody" : "vazBody").color, p.color);
                EXPECT_EQ(body(car == 1 ? "vazBody" : "nivaBody").color, kGrey);
                // Compares addresses, not values: just the flag belonging to the pressed swatch
                // and the current car may remain set.
                for (int* f : car == 1 ? kNivaFlags : kVazFlags)
                    EXPECT_EQ(*f, f == (car == 1 ? p.flagN : p.flag) ? 1 : 0);
                for (int* f : car == 1 ? kVazFlags : kNivaFlags) EXPECT_EQ(*f, 1) << "the other car's flags stay";
                // Ownership 0 shows the tag, 1 hides it and 2 leaves it as it was, which is shown,
                // so the tag is missing for 1 alone.
                EXPECT_EQ(active("/ColorPrice"), owned != 1);
            }
        }
    }
}

TEST_F(PaintShopTest, WhiteIsFreeAndAnotherCarIndexOnlyLosesTheTag) {
    for (int car : {0, 1, 2}) {
        SCOPED_TRACE(car);
        startPaint();
        CarSelect::currentCar = car;
        // Red is selected on both cars, so the checks tell which car was touched. For car 1,
        // isRedN drops to 0 and isWhiteN rises to 1, while isRed stays 1 and isWhite 0; for car 2
        // all four keep their values.
        B::isRed = B::isRedN = 1;
        object("/ColorPrice").setActive(true);
        swatches().white();
        EXPECT_FALSE(active("/ColorPrice"));
        EXPECT_EQ(body("vazBody").color, car == 0 ? Color::white() : kGrey);
        EXPECT_EQ(body("nivaBody").color, car == 1 ? Color::white() : kGrey);
        EXPECT_EQ(B::isWhite, car == 0 ? 1 : 0);
        EXPECT_EQ(B::isRed, car == 0 ? 0 : 1);
        EXPECT_EQ(B::isWhiteN, car == 1 ? 1 : 0);
        EXPECT_EQ(B::isRedN, car == 1 ? 0 : 1);
    }
    // A coloured swatch does nothing at all for another car index.
    startPaint();
    // The tag is not switched on after this start, so it is still hidden as the scene has it. On
    // car 0 or 1 an unowned red would have shown it.
    CarSelect::currentCar = 2;
    swatches().red();
    EXPECT_FALSE(active("/ColorPrice"));
    EXPECT_EQ(B::isRed + B::isRedN, 0);
    EXPECT_EQ(body("vazBody").color, kGrey);
}

// Buy() first checks the coins and takes 2000, then marks the selected coloured paints of the
// current car as owned. The payment does not depend on finding such a paint: with white selected,
// 5000 coins become 3000 and nothing is gained.
TEST_F(PaintShopTest, BuyPaysFirstThenOwnsEveryColouredPaintSelected) {
    struct Case {
        const char* what;
        int car, coins;
        int* selected;      ///< The one flag set before buying (null: none).
        int* alreadyOwned;  ///< Owned beforehand (null: none).
        int coinsAfter;
        int* owns;  ///< Owned afterwards (null: nothing new).
    };
    // The price is inclusive: exactly 2000 coins buy and leave 0, while 1999 do not. The number
    // plate differs, as it needs more than 2000.
    const Case cases[] = {
        {"exactly 2000 buys red", 0, 2000, &B::isRed, nullptr, 0, &M::red},
        {"1999 buys nothing", 0, 1999, &B::isRed, nullptr, 1999, nullptr},
        {"white selected: paid, nothing owned", 0, 5000, &B::isWhite, nullptr, 3000, nullptr},
        {"an owned paint is paid again", 0, 5000, &B::isGreen, &M::green, 3000, &M::green},
        {"the Niva's yellow", 1, 2000, &B::isYellowN, nullptr, 0, &M::yellowNiva},
        {"the Vaz's flag does not count on the Niva", 1, 2000, &B::isBlack, nullptr, 0, nullptr},
        {"another car index", 2, 5000, &B::isRed, nullptr, 5000, nullptr},
    };
    // Both cars' ownership statics, so a purchase that marks a wrong paint or the other car's
    // paint is caught.
    int* const owned[8] = {&M::red,     &M::black,     &M::green,     &M::yellow,
                           &M::redNiva, &M::blackNiva, &M::greenNiva, &M::yellowNiva};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPaint();
        CarSelect::currentCar = c.car;
        M::money = c.coins;
        *c.selected = 1;
        if (c.alreadyOwned) *c.alreadyOwned = 1;
        object("/ColorPrice").setActive(true);
        platform::store().setInt("Money", -5);  // a mark: kept when nothing is paid
        buy().Buy();
        EXPECT_EQ(M::money, c.coinsAfter);
        EXPECT_EQ(active("/ColorPrice"), c.coinsAfter == c.coins) << "the tag goes with the payment";
        // In this table equal coins before and after mean that no payment took place, as each paid
        // row drops by 2000. The stored amount then still holds the mark, otherwise the new
        // balance.
        EXPECT_EQ(stored("Money"), c.coinsAfter == c.coins ? -5 : c.coinsAfter);
        // With a null `owns` no address matches, so all eight must be 0. The row with green owned
        // beforehand names green again because it stays owned.
        for (int* o : owned) EXPECT_EQ(*o, o == c.owns ? 1 : 0);
        if (c.owns == &M::red) {
            EXPECT_EQ(stored("Red"), 1);
        }
        if (c.owns == &M::yellowNiva) {
            EXPECT_EQ(stored("YellowNiva"), 1);
        }
    }
}

// 4000 coins would cover two payments, so the 2000 left show that the price was taken once. The
// car index is not set here: the test relies on the reset putting it back to 0.
TEST_F(PaintShopTest, TwoSelectedFlagsAreBothBoughtForOnePrice) {
    startPaint();
    M::money = 4000;
    B::isRed = B::isBlack = 1;
    buy().Buy();
    EXPECT_EQ(M::money, 2000);
    EXPECT_EQ(M::red, 1);
    EXPECT_EQ(M::black, 1);
    EXPECT_EQ(stored("Black"), 1);
}

// The first selected paint in the set-up's order decides alone. If it is unowned the body turns
// white, even when a later selected paint is owned. The current car index plays no part: it is not
// set here, and either body can be painted.
TEST_F(PaintShopTest, GarageStartShowsTheFirstSelectedPaintWhenOwnedElseWhite) {
    struct Case {
        const char* what;
        // Selection and ownership alternate, paint by paint. "yellow before black" reads isYellow
        // 1, yellow 1, isBlack 1, black 1 and zeros elsewhere.
        int isGreen, green, isYellow, yellow, isRed, red, isBlack, black, isWhite;
        Color expected;
    };
    // Keep the row with nothing selected last: when car 1 runs, the Vaz's keys still hold that
    // row's zeros, and the Vaz's body is expected to stay grey.
    const Case cases[] = {
        {"unowned red shows white", 0, 0, 0, 0, 1, 0, 0, 0, 0, Color::white()},
        {"green comes before red", 1, 1, 0, 0, 1, 1, 0, 0, 0, Color::green()},
        {"unowned green before owned red: white", 1, 0, 0, 0, 1, 1, 0, 0, 0, Color::white()},
        {"yellow before black", 0, 0, 1, 1, 0, 0, 1, 1, 0, Color::yellow()},
        {"owned black", 0, 0, 0, 0, 0, 0, 1, 1, 0, Color::black()},
        {"white alone leaves the material", 0, 0, 0, 0, 0, 0, 0, 0, 1, kGrey},
        {"nothing selected leaves the material", 0, 0, 0, 0, 0, 0, 0, 0, 0, kGrey},
    };
    for (int car : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " car " << car);
            const bool niva = car == 1;
            // The store keys take two different suffixes for the Niva: selection uses "IsGreenN",
            // ownership "GreenNiva".
            const std::string n = niva ? "N" : "";
            const std::string o = niva ? "Niva" : "";
            scene("garage", garagetest::garageYaml(std::string(kPaintYaml) + "  - name: Progress\n    components:\n"
                                                                             "      - { type: PlayerPrefsManager }\n"
                                                                             "      - { type: PlayerPrefsBoolCoolor }\n"
                                                                             "      - { type: PlayerPrefsDisk }\n"));
            scene("next", "scene: next\nobjects: []\n");
            platform::Registry::instance().resetStatics();
            // The store has to be filled before start(), because the Progress components load it
            // into the statics that the set-up reads. Zeros are written as well, so no value from
            // an earlier row survives.
            platform::store().setInt("IsGreen" + n, c.isGreen);
            platform::store().setInt("Green" + o, c.green);
            platform::store().setInt("IsYellow" + n, c.isYellow);
            platform::store().setInt("Yellow" + o, c.yellow);
            platform::store().setInt("IsRed" + n, c.isRed);
            platform::store().setInt("Red" + o, c.red);
            platform::store().setInt("IsBlack" + n, c.isBlack);
            platform::store().setInt("Black" + o, c.black);
            platform::store().setInt("IsWhite" + n, c.isWhite);
            platform::store().setInt("Quality", 2);
            start({"garage", "next"});
            frames(1);
            EXPECT_EQ(body(niva ? "nivaBody" : "vazBody").color, c.expected);
            EXPECT_EQ(body(niva ? "vazBody" : "nivaBody").color, kGrey);
            EXPECT_EQ(engine().graphics().qualityLevel, 2);
            EXPECT_EQ(game::awakemanager::rotateSpeed, 4.0f);
        }
    }
}

TEST_F(PaintShopTest, TurntableTurnsThePlayerAboutItsOwnVerticalAxisAtTheSetSpeed) {
    startPaint();
    platform::Transform& table = object("/Table").transform();
    table.setLocalEulerAngles({20, 30, 0});  // tilted: the turn is about its own axis, not the world's
    const platform::Quat start = table.localRotation;
    // The expected angle comes from the physics steps really run, not from the seconds asked for,
    // as the two need not match exactly.
    const std::uint64_t steps0 = engine().time().physicsStepCount;
    step(1.0);
    const auto steps = static_cast<float>(engine().time().physicsStepCount - steps0);
    // Without this guard a table that never moved could pass, since zero steps give an expected
    // turn of zero.
    ASSERT_GT(steps, 40.0f);
    const float degrees = 4.0f * platform::Time::kPhysicsStepSeconds * steps;
    // Multiplying the turn on the right applies it about the table's own axis; on the left it
    // would be about the parent's. Comparing forward vectors avoids the two signs a quaternion has
    // for one rotation.
    const Vec3 expected = (start * platform::Quat::euler({0, -degrees, 0})) * Vec3::forward();
    const Vec3 got = table.localRotation * Vec3::forward();
    EXPECT_NEAR(got.x, expected.x, 1e-4);
    EXPECT_NEAR(got.y, expected.y, 1e-4);
    EXPECT_NEAR(got.z, expected.z, 1e-4);
    // The scene gives the set-up no reference to the table, so it has to find the object itself.
    EXPECT_EQ(object("/Setup").getComponent<game::awakemanager>()->player, &object("/Table"));
    // Speed 0 (customize mode): it stands still.
    game::awakemanager::rotateSpeed = 0;
    const platform::Quat stopped = table.localRotation;
    step(0.5);
    const Vec3 still = table.localRotation * Vec3::forward();
    const Vec3 before = stopped * Vec3::forward();
    EXPECT_NEAR(still.x, before.x, 1e-6);
    EXPECT_NEAR(still.z, before.z, 1e-6);
}

TEST_F(PaintShopTest, WandererHeadsForTheOriginFirstThenForTargetsRoundItsStart) {
    startPaint();  // one frame has run: the first target is not picked before it
    platform::Transform& t = object("/Wanderer").transform();
    const Vec3 first = t.position();
    // The first target is the origin and a frame covers 1 % of the way, so x goes from 10 to 9.9.
    EXPECT_NEAR(first.x, 10 * 0.99f, 1e-4);
    EXPECT_NEAR(first.y, 4 * 0.99f, 1e-4);
    EXPECT_NEAR(first.z, 6 * 0.99f, 1e-4);
    // Each frame covers 1 % of the way: the target is where two positions in a row point.
    const auto targetNow = [&] {
        // From b = a + (target - a) / 100 follows target = a + (b - a) * 100. Calling it advances
        // the scene by a frame, and rounding errors grow a hundredfold, hence the tolerance of
        // 0.01 below.
        const Vec3 a = t.position();
        frames(1);
        const Vec3 b = t.position();
        return a + (b - a) * 100.0f;
    };
    const Vec3 picked = targetNow();
    // Targets lie within 2 units of the start (10, 4) in x and y; the extra 0.01 allows for
    // rounding.
    EXPECT_LE(std::abs(picked.x - 10), 2.01f);
    EXPECT_LE(std::abs(picked.y - 4), 2.01f);
    EXPECT_NEAR(picked.z, 6, 0.01f) << "the wander keeps the start's depth";
    step(1.0);
    const Vec3 same = targetNow();
    EXPECT_NEAR(same.x, picked.x, 0.01f) << "one target for 2 s";
    // Together with the second before, about 2.5 s have passed: beyond the 2 s change, but short
    // of a second one.
    step(1.5);
    const Vec3 next = targetNow();
    EXPECT_GT(std::abs(next.x - picked.x) + std::abs(next.y - picked.y), 0.01f) << "a new target after 2 s";
    EXPECT_LE(std::abs(next.x - 10), 2.01f);
    EXPECT_LE(std::abs(next.y - 4), 2.01f);
    // Wherever it drifted, the camera's aim keeps it looking at the point above the turntable.
    const Vec3 toAim = platform::normalize(Vec3{0, 1, 0} - t.position());
    // The table sits at the origin and the offset lifts the aim to (0, 1, 0). A dot product of
    // 0.999 allows about 2.6 degrees of error.
    EXPECT_GT(platform::dot(t.forward(), toAim), 0.999f);
}

}  // namespace

// The front-end stance: the garage slider tilts and moves the body the stance button found, the driving scene
// applies the value to the driven car's body and inside camera. Bands are closed at the top; above 8 the body
// keeps its position but is still tilted.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "garage/CarSelect.hpp"
#include "garage/PeredokDoneButton.hpp"
#include "garage/PeredokSlider.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using game::onClickPeredok;
using game::PeredokSlider;
using garagetest::GarageTest;
using platform::Vec3;

// Off every band value, so that "unchanged" cannot pass for a band's position.
constexpr Vec3 kGarageVaz{0.3f, 0.2f, 7.5f};
constexpr Vec3 kGarageNiva{0.3f, 0.2f, 75.0f};
constexpr Vec3 kDriveVaz{0.3f, 0.2f, 7.5f};
constexpr Vec3 kDriveNiva{0.3f, 1.5f, 0.5f};

std::string vec(const Vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// A garage turntable turned by 30 degrees with both bodies on it, and the stance panel.
std::string garageStance() {
    return "scene: garage\nobjects:\n"
           "  - { name: Turntable, transform: { euler: [0, 30, 0] }, children: [\n"
           "      { name: Vaz, children: [{ name: Mount, transform: { scale: [0.1, 0.1, 0.1] }, children: [\n"
           "        { name: aracdis, tag: aracdis, transform: { position: " +
           vec(kGarageVaz) +
           " } } ] }] },\n"
           "      { name: Niva, children: [{ name: Mount, transform: { scale: [0.01, 0.01, 0.01] }, children: [\n"
           "        { name: aracdis, tag: aracdis, transform: { position: " +
           vec(kGarageNiva) +
           " } } ] }] } ] }\n"
           "  - name: Panel\n    children:\n"
           "      - { name: Slider, components: [{ type: Slider, minValue: -20, maxValue: 20, onValueChanged: [\n"
           "          { target: /Panel/Slider, call: PeredokSlider.sliderSetting }] },\n"
           "          { type: PeredokSlider, peredok: /Panel/Slider }] }\n"
           "      - { name: Done, components: [{ type: PeredokDoneButton, slider: /Panel }] }\n";
}

// The driving scene's shape: both cars with body and inside-camera holder, the body of the car not driven
// switched off at creation (as the real scene does), the stance applied at first run.
std::string drivingStance(bool withCams = true) {
    std::string y =
        "scene: drive\nobjects:\n"
        "  - { name: Chosen, components: [{ type: ChosenCarBody, VazBody: /Vaz/Araba, NivaBody: "
        "/Niva/Araba }] }\n";
    for (auto [car, pos] : {std::pair{"Vaz", kDriveVaz}, std::pair{"Niva", kDriveNiva}}) {
        y += std::string("  - { name: ") + car +
             ", transform: { euler: [0, 45, 0] }, children: [{ name: Araba, "
             "children: [\n      { name: Mount, transform: { scale: [0.1, 0.1, 0.1] }, children: [{ name: aracdis, "
             "transform: { position: " +
             vec(pos) + " } }] }";
        if (withCams) y += ",\n      { name: Cam, children: [{ name: Inside }] }";
        y += " ] }] }\n";
    }
    return y + "  - { name: Stance, components: [{ type: PeredokIngame }] }\n";
}

/// Degrees `a` and `b` name the same angle.
::testing::AssertionResult sameAngle(float a, float b) {
    const float d = std::remainder(a - b, 360.0f);
    if (std::fabs(d) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b << " degrees";
}

void expectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class StanceTest : public GarageTest {};

TEST_F(StanceTest, BandsPlaceTheBodyInGarageAndDrive) {
    struct Case {
        float v;
        std::optional<float> garageVazZ, garageNivaZ;  // none: position unchanged
        std::optional<float> driveVazZ, driveNivaY, driveNivaZ;
    };
    const Case cases[] = {
        {-3.0f, 7.24f, 72.8f, 7.24f, 1.0f, 0.2f}, {0.0f, 7.24f, 72.8f, 7.24f, 1.0f, 0.2f},
        {2.0f, 7.24f, 72.8f, 7.24f, 1.0f, 0.2f},  {2.0001f, 7.1f, 71.0f, 7.1f, 2.0f, 0.6f},
        {5.0f, 6.95f, 70.0f, 6.95f, 3.0f, 1.0f},  {6.0f, 6.95f, 70.0f, 6.95f, 3.0f, 1.0f},
        {8.0f, 6.8f, 69.5f, 6.8f, 4.0f, 1.7f},    {9.0f, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        for (int car : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "v " << c.v << " car " << car);
            const std::string name = car == 1 ? "Niva" : "Vaz";
            // Garage: the slider moves the body the stance button found.
            platform::Registry::instance().resetStatics();
            scene("garage", garageStance());
            start({"garage"});
            CarSelect::currentCar = car;
            platform::Transform& body = object("/Turntable/" + name + "/Mount/aracdis").transform();
            onClickPeredok::aracdis = &body;
            ASSERT_TRUE(object("/Panel/Slider").getComponent<platform::Slider>()->slide(c.v));
            EXPECT_FLOAT_EQ(PeredokSlider::passValue, c.v);
            const Vec3 from = car == 1 ? kGarageNiva : kGarageVaz;
            const std::optional<float> z = car == 1 ? c.garageNivaZ : c.garageVazZ;
            expectNear(body.localPosition, {from.x, from.y, z.value_or(from.z)}, "garage body");
            EXPECT_TRUE(sameAngle(body.eulerAngles().x, c.v));
            EXPECT_TRUE(sameAngle(body.eulerAngles().y, 30.0f)) << "the turntable's heading is kept";
            EXPECT_TRUE(sameAngle(body.eulerAngles().z, 0.0f));
            // The other car's body is not touched.
            const std::string other = car == 1 ? "Vaz" : "Niva";
            expectNear(object("/Turntable/" + other + "/Mount/aracdis").transform().localPosition,
                       car == 1 ? kGarageVaz : kGarageNiva, "other garage body");

            // Drive: the value passed on reaches the driven car.
            scene("drive", drivingStance());
            start({"drive"});
            platform::Transform& driven = object("/" + name + "/Araba/Mount/aracdis").transform();
            const Vec3 dStart = car == 1 ? kDriveNiva : kDriveVaz;
            const Vec3 want = car == 1
                                  ? Vec3{dStart.x, c.driveNivaY.value_or(dStart.y), c.driveNivaZ.value_or(dStart.z)}
                                  : Vec3{dStart.x, dStart.y, c.driveVazZ.value_or(dStart.z)};
            expectNear(driven.localPosition, want, "driving body");
            EXPECT_TRUE(sameAngle(driven.eulerAngles().x, c.v));
            EXPECT_TRUE(sameAngle(driven.eulerAngles().y, 45.0f));
            expectNear(object("/" + name + "/Araba/Cam").transform().localPosition, {0.0f, c.v * 0.0025f, 0.0f},
                       "inside camera");
            expectNear(object("/" + other + "/Araba/Mount/aracdis").transform().localPosition,
                       car == 1 ? kDriveVaz : kDriveNiva, "car not driven");
            EXPECT_TRUE(sameAngle(object("/" + other + "/Araba/Mount/aracdis").transform().eulerAngles().x, 0.0f));
            expectNear(object("/" + other + "/Araba/Cam").transform().localPosition, {0, 0, 0}, "other camera");
        }
    }
}

TEST_F(StanceTest, DoneClosesThePanelAndKeepsTheStance) {
    scene("garage", garageStance());
    start({"garage"});
    platform::Transform& body = object("/Turntable/Vaz/Mount/aracdis").transform();
    onClickPeredok::aracdis = &body;
    object("/Panel/Slider").getComponent<platform::Slider>()->slide(4.0f);
    object("/Panel/Done").getComponent<game::PeredokDoneButton>()->onClickDone();
    EXPECT_FALSE(object("/Panel").activeSelf());
    EXPECT_FLOAT_EQ(PeredokSlider::passValue, 4.0f);
    EXPECT_TRUE(sameAngle(body.eulerAngles().x, 4.0f));
    EXPECT_NEAR(body.localPosition.z, 7.1f, 1e-4f);
}

// Missing scene objects skip their steps: no body found by the button still passes the value on, a driving
// scene without "Cam" still tilts the body, and a car index other than 0 or 1 tilts without moving.
TEST_F(StanceTest, MissingObjectsAndOtherCarIndexSkipOnlyTheirSteps) {
    scene("garage", garageStance());
    start({"garage"});
    onClickPeredok::aracdis = nullptr;
    ASSERT_TRUE(object("/Panel/Slider").getComponent<platform::Slider>()->slide(7.0f));
    EXPECT_FLOAT_EQ(PeredokSlider::passValue, 7.0f);

    scene("drive", drivingStance(false));
    CarSelect::currentCar = 0;
    start({"drive"});
    EXPECT_TRUE(sameAngle(object("/Vaz/Araba/Mount/aracdis").transform().eulerAngles().x, 7.0f));
    EXPECT_NEAR(object("/Vaz/Araba/Mount/aracdis").transform().localPosition.z, 6.8f, 1e-4f);

    CarSelect::currentCar = 5;  // both cars stay; the first body found is tilted and left in place
    scene("drive", drivingStance());
    start({"drive"});
    platform::Transform& first = object("/Vaz/Araba/Mount/aracdis").transform();
    EXPECT_TRUE(sameAngle(first.eulerAngles().x, 7.0f));
    expectNear(first.localPosition, kDriveVaz, "body of car index 5");
    EXPECT_NEAR(object("/Vaz/Araba/Cam").transform().localPosition.y, 7.0f * 0.0025f, 1e-6f);
}

}  // namespace

// The vehicle controller's rules on the test track: torque from the throttle, the brake branch, the camera switch,
// the drive modes' centre of mass and grip, and the suspension tuning.

#include <cmath>

#include "driving/DriftInGame.hpp"
#include "driving/EasySuspension.hpp"
#include "tests/driving/DrivingTestSupport.hpp"

using namespace platform;
using drivingtest::TrackTest;

namespace {

/// Frames of exactly one physics step each, so a value set before the frame is what the controller reads.
void oneStep(Engine& e) { e.runFrame(Time::kPhysicsStepSeconds); }

}  // namespace

TEST_F(TrackTest, MotorTorqueIsHalfForwardAndFullInReverse) {
    load(0, 2.0f);
    const float maxSpeed = control().maxSpeed;
    ASSERT_GT(maxSpeed, 0.0f);
    struct Row {
        float vertical, motor;
    };
    const Row rows[] = {
        {1.0f, 0.5f * maxSpeed},  // forward: half the torque
        {-1.0f, -maxSpeed},       // reverse: all of it
        {0.0f, 0.0f},
        {0.5f, 0.25f * maxSpeed},
    };
    for (const Row& r : rows) {
        axes(r.vertical, 0.0f);
        oneStep(*m_engine);
        EXPECT_FLOAT_EQ(control().Motor, r.motor) << "V = " << r.vertical;
        EXPECT_FLOAT_EQ(wheel("RR").motorTorque, r.motor);
        EXPECT_FLOAT_EQ(wheel("RL").motorTorque, r.motor);
        EXPECT_EQ(wheel("FL").motorTorque, 0.0f);  // rear-wheel drive
        EXPECT_EQ(wheel("FR").motorTorque, 0.0f);
    }
}

TEST_F(TrackTest, BrakeHeldKeepsTheLastMotorTorqueAndReleaseRestoresGrip) {
    load(0, 1.0f);  // Drift: rear stiffness 1 with the button up
    const float maxSpeed = control().maxSpeed;
    const platform::WheelFrictionCurve scene = wheel("RR").sidewaysFriction;
    axes(1.0f, 0.0f);
    oneStep(*m_engine);
    EXPECT_FLOAT_EQ(wheel("RR").sidewaysFriction.stiffness, 1.0f);

    brakeButton().brake();
    axes(-1.0f, 0.0f);  // the throttle changes while the button is held...
    for (int i = 0; i < 5; ++i) oneStep(*m_engine);
    for (const char* w : {"RR", "RL"}) {
        EXPECT_FLOAT_EQ(wheel(w).motorTorque, 0.5f * maxSpeed) << w;  // ...but the rear keeps the old torque
        EXPECT_FLOAT_EQ(wheel(w).brakeTorque, 350.0f) << w;
        EXPECT_FLOAT_EQ(wheel(w).sidewaysFriction.stiffness, 0.8f) << w;
    }
    EXPECT_FLOAT_EQ(control().Motor, -maxSpeed);
    EXPECT_FLOAT_EQ(control().brakeTorque, 350.0f);
    EXPECT_EQ(wheel("FL").brakeTorque, 0.0f);  // the front wheels never brake

    brakeButton().stopbrake();
    oneStep(*m_engine);
    for (const char* w : {"RR", "RL"}) {
        EXPECT_FLOAT_EQ(wheel(w).motorTorque, -maxSpeed) << w;
        EXPECT_EQ(wheel(w).brakeTorque, 0.0f) << w;
        EXPECT_FLOAT_EQ(wheel(w).sidewaysFriction.stiffness, 1.0f) << w;
    }
    // Only the stiffness of the rear curves is written; the other four values stay the scene's.
    EXPECT_FLOAT_EQ(wheel("RR").sidewaysFriction.extremumSlip, scene.extremumSlip);
    EXPECT_FLOAT_EQ(wheel("RR").sidewaysFriction.asymptoteValue, scene.asymptoteValue);
}

TEST_F(TrackTest, ReverseLimiterFadesTheRearTorqueNearTheLimitWithOrWithoutTheButton) {
    struct Row {
        float backKmh;   // speed backwards, km/h
        float vertical;  // throttle
        bool button;     // brake button held (the rear keeps its last torque)
        float share;     // of the full reverse torque the rear wheels get
    };
    const float limit = 25.0f, band = 4.0f;
    const Row rows[] = {
        {limit - band - 1.0f, -1.0f, false, 1.0f},  // below the band: all of it
        {limit - band * 0.5f, -1.0f, false, 0.5f},  // half way through the band
        {limit + 1.0f, -1.0f, false, 0.0f},         // beyond the limit: cut
        {limit + 1.0f, -1.0f, true, 0.0f},          // cut too while the button holds the old torque
        {limit - band - 1.0f, -1.0f, true, 1.0f},   // and not while slower
        {limit + 10.0f, 1.0f, false, -0.5f},        // forward torque is never limited
    };
    for (const Row& r : rows) {
        // A car at rest with wheels at rest, whose rear tyres grip far beyond the torque (so that the rims roll
        // with the car), given the row's speed for one step.
        load(0, 2.0f);
        seconds(0.5f);
        ASSERT_FLOAT_EQ(control().reverseSpeedLimit, limit);
        ASSERT_FLOAT_EQ(control().reverseLimiterBand, band);
        const float maxSpeed = control().maxSpeed;
        for (const char* w : {"RR", "RL"}) wheel(w).forwardFriction.stiffness = 20.0f;
        axes(r.vertical, 0.0f);
        if (r.button) {
            oneStep(*m_engine);  // the torque the button then holds
            brakeButton().brake();
        }
        body().setVelocity({0, 0, -r.backKmh / 3.6f});
        oneStep(*m_engine);
        EXPECT_FLOAT_EQ(control().Motor, r.vertical < 0 ? -maxSpeed : 0.5f * maxSpeed);  // Motor itself is kept
        EXPECT_NEAR(wheel("RR").motorTorque, -maxSpeed * r.share, 1.0f) << r.backKmh << " km/h";
        EXPECT_NEAR(wheel("RL").motorTorque, -maxSpeed * r.share, 1.0f) << r.backKmh << " km/h";
    }
}

TEST_F(TrackTest, BrakeButtonPressAndReleaseDriveTheBrakeState) {
    load(0, 2.0f);
    auto* button = obj("/brake").getComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->press());
    EXPECT_FLOAT_EQ(brakeButton().brakeTorque, brakeButton().highBrakePower);
    EXPECT_TRUE(button->release());
    EXPECT_EQ(brakeButton().brakeTorque, 0.0f);
}

TEST_F(TrackTest, CamerasFollowTheDirectionOfTravelAtTheirThresholds) {
    load(0, 2.0f);
    seconds(1.0f);
    struct Row {
        float forward;   // m/s along the car's +z
        float vertical;  // throttle
        bool insideOn;
        bool behindBefore;
        bool behindAfter;  // expected "Carbehindcamera"; "carfrontcamera" is its opposite unless unchanged
        bool frontAfter;
        const char* what;
    };
    const Row rows[] = {
        {0.01f, -1.0f, false, false, true, false, "0.01 m/s reversing: behind"},
        {0.005f, 1.0f, false, true, false, true, "0.005 m/s driving: front"},
        {0.005f, 0.0f, false, true, true, false, "0.005 m/s no throttle: unchanged (behind)"},
        {0.005f, 0.0f, false, false, false, true, "0.005 m/s no throttle: unchanged (front)"},
        {0.011f, -1.0f, false, false, false, true, "above 0.01 reversing: unchanged"},
        {-2.0f, 1.0f, false, true, true, false, "rolling back on the throttle: unchanged"},
        {5.0f, 1.0f, true, true, true, false, "inside view on: nothing changes"},
    };
    for (const Row& r : rows) {
        control().cam1->enabled = r.behindBefore;
        control().cam2->enabled = !r.behindBefore;
        control().cam3->enabled = r.insideOn;
        axes(r.vertical, 0.0f);
        place(car().transform().position());  // facing exactly +z, so the threshold compares exact values
        body().setVelocity({0, 0, r.forward});
        oneStep(*m_engine);
        EXPECT_EQ(control().cam1->enabled, r.behindAfter) << r.what;
        EXPECT_EQ(control().cam2->enabled, r.frontAfter) << r.what;
        EXPECT_EQ(control().cam3->enabled, r.insideOn) << r.what;
    }
}

TEST_F(TrackTest, CentreOfMassHeightFollowsTheCarAndTheDriveMode) {
    struct Row {
        int car;
        float mode;
        float height;       // the driven car's marker, local y, m
        float otherHeight;  // the other car's marker: never touched (the prefab's value)
        float sidewaysBack;
    };
    const Row rows[] = {
        {0, 1.0f, 0.2f, -0.45f, 1.0f},  // Vaz, Drift
        {0, 2.0f, 0.2f, -0.45f, 3.0f},  // Vaz, Normal
        {0, 3.0f, 0.4f, -0.45f, 3.0f},  // Vaz, Two-wheel
        {1, 1.0f, -0.5f, 0.25f, 1.0f},  // Niva, Drift
        {1, 2.0f, -0.5f, 0.25f, 3.0f},  // Niva, Normal
        {1, 3.0f, 0.12f, 0.25f, 3.0f},  // Niva, Two-wheel
    };
    for (const Row& r : rows) {
        load(r.car, r.mode);
        frames(1);
        const char* mine = r.car == 0 ? "/Araba/CenterOfMass" : "/Niva/CenterOfMass";
        const char* other = r.car == 0 ? "/Niva/CenterOfMass" : "/Araba/CenterOfMass";
        EXPECT_FLOAT_EQ(obj(mine).transform().localPosition.y, r.height) << r.car << " " << r.mode;
        EXPECT_FLOAT_EQ(obj(mine).transform().localPosition.z, 0.05f) << "x and z stay";
        EXPECT_FLOAT_EQ(obj(other).transform().localPosition.y, r.otherHeight) << r.car << " " << r.mode;
        // The controller took the marker into the body when it first ran.
        EXPECT_FLOAT_EQ(body().centerOfMass().y, r.height) << r.car << " " << r.mode;
        EXPECT_FLOAT_EQ(game::CarControl::sidewaysBack, r.sidewaysBack) << r.car << " " << r.mode;
    }
}

TEST_F(TrackTest, NoDriveModeLeavesMarkersAndRearGripAlone) {
    game::CarControl::sidewaysBack = 1.5f;  // as a previous drive left it
    load(0, 0.0f);
    frames(2);  // one physics step
    EXPECT_FLOAT_EQ(obj("/Araba/CenterOfMass").transform().localPosition.y, 0.25f);
    EXPECT_FLOAT_EQ(obj("/Niva/CenterOfMass").transform().localPosition.y, -0.45f);
    EXPECT_FLOAT_EQ(game::CarControl::sidewaysBack, 1.5f);
    EXPECT_FLOAT_EQ(wheel("RR").sidewaysFriction.stiffness, 1.5f);
    // A car index other than 0 and 1 moves no marker either.
    game::CarControl::sidewaysBack = 2.0f;
    load(0, 3.0f);
    game::CarSelect::currentCar = 5;
    obj("/Araba/CenterOfMass").transform().localPosition.y = 0.25f;
    obj("/DriftInGame").getComponent<game::DriftInGame>()->onCreate();
    EXPECT_FLOAT_EQ(obj("/Araba/CenterOfMass").transform().localPosition.y, 0.25f);
}

TEST_F(TrackTest, SuspensionIsTunedFromEachWheelsSprungMass) {
    load(0, 2.0f);
    auto& fr = wheel("FR");
    fr.suspensionSpring.targetPosition = 0.0f;  // a wheel with target 0 keeps its travel
    fr.suspensionDistance = 0.37f;
    frames(1);
    const auto* tuning = car().getComponent<game::EasySuspension>();
    const float f = tuning->naturalFrequency;
    float total = 0.0f;
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
        const auto& w = wheel(name);
        const float m = w.sprungMass();
        total += m;
        const float k = m * f * f;
        EXPECT_NEAR(w.suspensionSpring.spring, k, k * 1e-5f) << name;
        EXPECT_NEAR(w.suspensionSpring.damper, 2 * tuning->dampingRatio * std::sqrt(k * m), 1.0f) << name;
        const float py = car().transform().inverseTransformPoint(w.transform().position()).y;
        EXPECT_NEAR(w.forceAppPointDistance, body().centerOfMass().y - py + w.radius - tuning->forceShift, 1e-5f)
            << name;
        if (w.suspensionSpring.targetPosition > 0) {
            EXPECT_NEAR(w.suspensionDistance, m * 9.81f / (k * w.suspensionSpring.targetPosition), 1e-4f) << name;
        }
    }
    EXPECT_FLOAT_EQ(fr.suspensionDistance, 0.37f);
    EXPECT_NEAR(total, body().mass, 0.01f);
    // The front carries more: the centre of mass sits 5 cm ahead of the middle of the wheelbase.
    EXPECT_GT(wheel("FL").sprungMass(), wheel("RL").sprungMass());
}

TEST_F(TrackTest, SuspensionFiguresAreShownEveryGuiPass) {
    load(0, 2.0f);
    frames(2);
    std::vector<std::string> lines;
    for (const GuiLabel& l : m_engine->guiLabels()) lines.push_back(l.text);
    ASSERT_EQ(lines.size(), 7u);
    const auto& fl = wheel("FL");
    char expected[128];
    std::snprintf(expected, sizeof expected, "FL sprung: %.7g, k: %.7g, d: %.7g", static_cast<double>(fl.sprungMass()),
                  static_cast<double>(fl.suspensionSpring.spring), static_cast<double>(fl.suspensionSpring.damper));
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(lines[1].rfind("FR sprung: ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Inertia: (", 0), 0u);
    EXPECT_EQ(lines[5], "Mass: 1060");
    EXPECT_EQ(lines[6], "Center: (0.00, 0.20, 0.05)");
    // Labels run top to bottom.
    EXPECT_LT(m_engine->guiLabels()[0].y, m_engine->guiLabels()[6].y);
}

TEST_F(TrackTest, VisibleWheelsSitOnTheirColliders) {
    load(0, 2.0f);
    axes(0.5f, 0.7f);
    seconds(2.0f);
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
        Vec3 p;
        Quat q;
        wheel(name).getWorldPose(p, q);
        const Object& model = *car().findChild(std::string("Wheel") + name);
        // The pose was copied in the controller's step; the body moved once more since, with its wheels.
        EXPECT_LT(distance(model.transform().position(), p), 0.5f) << name;
        EXPECT_NEAR(std::abs(dot(model.transform().rotation() * Vec3::right(), q * Vec3::right())), 1.0f, 0.05f)
            << name;
    }
    EXPECT_FLOAT_EQ(control().Rotation, 0.7f * control().maxSpeedRotation);
    EXPECT_FLOAT_EQ(wheel("FL").steerAngle, control().Rotation);
    EXPECT_FLOAT_EQ(wheel("FR").steerAngle, control().Rotation);
}

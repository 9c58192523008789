// The handling figures both cars must meet on the test track, measured in headless runs. Each test prints what
// it measured, so a tuning change shows its effect.

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>

#include "driving/RollAssist.hpp"
#include "tests/driving/DrivingTestSupport.hpp"

using namespace platform;
using drivingtest::TrackTest;

namespace {

struct Car {
    int index;
    const char* name;
};
const Car kCars[] = {{0, "Vaz"}, {1, "Niva"}};

void PrintTo(const Car& c, std::ostream* os) { *os << c.name; }

class Handling : public TrackTest, public ::testing::WithParamInterface<Car> {};

std::string carName(const ::testing::TestParamInfo<Car>& info) { return info.param.name; }

}  // namespace

TEST_P(Handling, ReachesSixtyWithinTenSecondsAndASensibleTopSpeed) {
    load(GetParam().index, 2.0f);
    seconds(0.5f);
    axes(1.0f, 0.0f);
    const float t60 = until(20.0f, [&] { return control().speed >= 60.0f; });
    seconds(40.0f);
    const float top = control().speed;
    std::printf("[ %s ] 0-60 km/h %.2f s, speed after 40 more s %.1f km/h\n", GetParam().name, t60, top);
    EXPECT_GE(t60, 6.8f);  // 7.1-7.3 s today
    EXPECT_LE(t60, 7.6f);
    EXPECT_GE(top, 130.0f);  // 137-138 km/h today
    EXPECT_LE(top, 145.0f);
    EXPECT_NEAR(body().velocity().x, 0.0f, 0.5f);  // and straight
}

TEST_P(Handling, ReversesUpToTheLimiterAndTheReversePedalBrakes) {
    load(GetParam().index, 2.0f);
    seconds(0.5f);
    axes(-1.0f, 0.0f);
    seconds(3.0f);
    EXPECT_LT(forwardKmh(), -15.0f);
    EXPECT_TRUE(control().cam1->enabled);
    EXPECT_FALSE(control().cam2->enabled);
    // Held: the limiter keeps it at its limit backwards, with the full reverse torque still asked for.
    float fastestBack = 0.0f;
    for (int i = 0; i < 15 * 60; ++i) {
        frames(1);
        fastestBack = std::max(fastestBack, -forwardKmh());
    }
    EXPECT_FLOAT_EQ(control().Motor, -control().maxSpeed);
    std::printf("[ %s ] reverse top speed %.1f km/h\n", GetParam().name, fastestBack);
    EXPECT_GE(fastestBack, control().reverseSpeedLimit - 1.0f);
    EXPECT_LE(fastestBack, control().reverseSpeedLimit);

    // From 60 km/h forwards the reverse pedal is the brake: the rear wheels pull against the road.
    axes(1.0f, 0.0f);
    until(30.0f, [&] { return forwardKmh() >= 60.0f; });
    EXPECT_TRUE(control().cam2->enabled);
    axes(-1.0f, 0.0f);
    const float stop = until(10.0f, [&] { return forwardKmh() <= 0.0f; });
    std::printf("[ %s ] 60-0 km/h on the reverse pedal %.2f s\n", GetParam().name, stop);
    EXPECT_GE(stop, 2.6f);
    EXPECT_LE(stop, 3.2f);

    // The brake button from 60 km/h, off the throttle first: while it is held the rear wheels keep their torque.
    axes(1.0f, 0.0f);
    until(30.0f, [&] { return forwardKmh() >= 60.0f; });
    axes(0.0f, 0.0f);
    frames(3);
    brakeButton().brake();
    const float stopButton = until(20.0f, [&] { return control().speed < 0.5f; });
    std::printf("[ %s ] 60-0 km/h on the brake button %.2f s\n", GetParam().name, stopButton);
    EXPECT_LT(stopButton, 10.0f);
    seconds(3.0f);
    EXPECT_LT(control().speed, 0.1f);
}

TEST_P(Handling, BouncesBackOffAWall) {
    // Straight at the test track's wall (its face at z = -119.5) at 60 km/h, coasting the last stretch.
    load(GetParam().index, 2.0f);
    place({0, GetParam().index == 1 ? 0.75f : 0.39f, 100}, 180);
    axes(1.0f, 0.0f);
    until(30.0f, [&] {
        axes(control().speed < 60.0f ? 1.0f : 0.0f, 0.0f);
        return car().transform().position().z < -110.0f;
    });
    axes(0.0f, 0.0f);
    const float impact = forwardKmh();
    float rebound = 0.0f;
    float closest = car().transform().position().z;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        rebound = std::max(rebound, -forwardKmh());
        closest = std::min(closest, car().transform().position().z);
    }
    const float after = car().transform().position().z;
    std::printf("[ %s ] wall at %.1f km/h: back off it at %.1f km/h (%.2f of the impact), %.2f m clear after 1.5 s\n",
                GetParam().name, impact, rebound, rebound / impact, after - closest);
    EXPECT_GT(impact, 55.0f);
    EXPECT_GE(rebound / impact, 0.25f);  // some of the impact comes back...
    EXPECT_LE(rebound / impact, 0.4f);   // ...but a car is no rubber ball
    EXPECT_GT(after - closest, 2.0f);    // it does not stick to the wall
    EXPECT_GT(closest, -119.5f + 1.5f);  // and the wall held: the nose never went through
}

TEST_P(Handling, StraightAndGentleDrivingNeverSlidesABrakedTurnDoes) {
    load(GetParam().index, 2.0f);
    seconds(0.5f);
    axes(1.0f, 0.0f);
    float straight = 0.0f;
    for (int i = 0; i < 600; ++i) {  // 10 s flat out
        frames(1);
        straight = std::max(straight, sideSlip());
    }
    float gentle = 0.0f;
    axes(0.4f, 0.25f);
    for (int i = 0; i < 600; ++i) {
        frames(1);
        gentle = std::max(gentle, sideSlip());
    }
    axes(-0.3f, -0.25f);  // easing off and turning the other way
    for (int i = 0; i < 300; ++i) {
        frames(1);
        gentle = std::max(gentle, sideSlip());
    }
    std::printf("[ %s ] largest sideways slip: straight %.3f, gentle turns %.3f\n", GetParam().name, straight, gentle);
    EXPECT_LT(straight, 0.6f);
    EXPECT_LT(gentle, 0.6f);

    // Above 30 km/h, the brake button held in a turn lets the rear step out.
    axes(1.0f, 0.0f);
    until(20.0f, [&] { return control().speed >= 50.0f; });
    axes(0.0f, 1.0f);
    brakeButton().brake();
    float braked = 0.0f;
    float speedAtSlide = 0.0f;
    for (int i = 0; i < 180 && braked < 0.6f; ++i) {
        frames(1);
        braked = std::max(braked, sideSlip());
        speedAtSlide = control().speed;
    }
    std::printf("[ %s ] braked turn: slip %.3f at %.1f km/h\n", GetParam().name, braked, speedAtSlide);
    EXPECT_GE(braked, 0.6f);
    EXPECT_GT(speedAtSlide, 30.0f);
}

TEST_P(Handling, DriftModeSlidesMoreReadilyThanNormal) {
    float largest[2] = {0, 0};
    const float modes[2] = {1.0f, 2.0f};
    for (int m = 0; m < 2; ++m) {
        load(GetParam().index, modes[m]);
        seconds(0.5f);
        axes(1.0f, 0.0f);
        until(20.0f, [&] { return control().speed >= 50.0f; });
        axes(1.0f, 0.6f);  // a firm turn on the throttle, no brake
        for (int i = 0; i < 120; ++i) {
            frames(1);
            for (const char* w : {"RL", "RR"}) {
                WheelHit hit;
                if (wheel(w).getGroundHit(hit)) largest[m] = std::max(largest[m], std::abs(hit.sidewaysSlip));
            }
        }
    }
    std::printf("[ %s ] rear slip in a firm turn: Drift %.3f, Normal %.3f\n", GetParam().name, largest[0], largest[1]);
    EXPECT_GT(largest[0], 1.5f * largest[1]);
}

TEST_P(Handling, TwoWheelModeRidesASustainedTurnOnTwoWheelsWithoutRollingOver) {
    // Half lock on the throttle for 4 s at three speeds: the raised centre of mass lifts the inner wheels and
    // keeps them up, the roll assist holds the body short of tipping over, and straightened it lands upright.
    for (float speed : {40.0f, 60.0f, 80.0f}) {
        load(GetParam().index, 3.0f);
        seconds(0.5f);
        axes(1.0f, 0.0f);
        until(30.0f, [&] { return control().speed >= speed; });
        axes(1.0f, 0.5f);
        float run = 0.0f, lifted = 0.0f, lowestUp = 1.0f;
        for (int i = 0; i < 240; ++i) {
            frames(1);
            const bool up = !wheel("FR").isGrounded() && !wheel("RR").isGrounded();
            run = up ? run + drivingtest::kFrame : 0.0f;
            lifted = std::max(lifted, run);
            lowestUp = std::min(lowestUp, car().transform().up().y);
        }
        axes(0.0f, 0.0f);
        seconds(3.0f);
        std::printf("[ %s ] half lock at %.0f km/h: %.2f s on two wheels, largest roll %.0f degrees\n", GetParam().name,
                    speed, lifted, std::acos(lowestUp) * 57.2958f);
        EXPECT_GE(lifted, 1.5f) << speed << " km/h";
        EXPECT_GT(lowestUp, 0.5f) << "rolled beyond 60 degrees at " << speed << " km/h";
        EXPECT_GT(car().transform().up().y, 0.95f) << "not back on four wheels after " << speed << " km/h";
    }
}

TEST_P(Handling, TheRollAssistActsInTheTwoWheelModeOnly) {
    // Left leaning at 60° at rest on its left wheels, the car is run once with the assist as set and once with it
    // switched off (no stiffness, no damping): the two runs differ in the Two-wheel mode and nowhere else.
    const auto leanOneSecond = [&](float mode, bool assist) {
        load(GetParam().index, mode);
        if (!assist) {
            auto* a = car().getComponent<game::RollAssist>();
            a->stiffness = 0.0f;
            a->damping = 0.0f;
        }
        frames(1);
        const float mountHeight = GetParam().index == 1 ? 0.75f : 0.39f;
        car().transform().setRotation(Quat::euler(0, 0, 60));
        car().transform().setPosition({0, mountHeight + 0.3f, 0});
        body().setVelocity({});
        body().setAngularVelocity({});
        seconds(1.0f);
        return body().angularVelocity();
    };
    for (float mode : {1.0f, 2.0f, 3.0f}) {
        const Vec3 with = leanOneSecond(mode, true);
        const Vec3 without = leanOneSecond(mode, false);
        if (mode == 3.0f) EXPECT_GT(length(with - without), 0.1f) << "the assist did nothing in the Two-wheel mode";
        else EXPECT_EQ(length(with - without), 0.0f) << "the assist acted in mode " << mode;
    }
}

TEST_P(Handling, ParkedCarStaysPutOnTheFlatAndHoldsOnTheSlopeWithTheBrake) {
    load(GetParam().index, 2.0f);
    seconds(2.0f);
    const Vec3 start = car().transform().position();
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        fastest = std::max(fastest, control().speed);
    }
    const float moved = distance(car().transform().position(), start);
    std::printf("[ %s ] parked 10 s: moved %.2f mm, fastest %.4f km/h\n", GetParam().name, moved * 1000, fastest);
    EXPECT_LT(moved, 0.01f);
    EXPECT_LT(fastest, 0.5f);  // the speedometer shows 0 throughout

    // On the 8° slope facing uphill with the brake button held: the rear brakes alone hold it.
    const Quat tilt = Quat::euler(-8, 0, 0);
    const float mountHeight = GetParam().index == 1 ? 0.75f : 0.39f;
    car().transform().setRotation(tilt);
    car().transform().setPosition(Vec3{-60, 2.288f, 99.805f} + tilt * Vec3{0, 0.5f + mountHeight + 0.01f, 0});
    body().setVelocity({});
    body().setAngularVelocity({});
    brakeButton().brake();
    seconds(2.0f);
    const Vec3 held = car().transform().position();
    seconds(10.0f);
    const float slid = distance(car().transform().position(), held);
    // Released, it rolls back down like a car in neutral.
    brakeButton().stopbrake();
    seconds(2.0f);
    const float rolling = control().speed;
    std::printf("[ %s ] on the slope: braked 10 s moved %.2f mm; released, %.1f km/h after 2 s\n", GetParam().name,
                slid * 1000, rolling);
    EXPECT_LT(slid, 0.01f);
    EXPECT_GT(rolling, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(BothCars, Handling, ::testing::ValuesIn(kCars), carName);

namespace {

/// A turn at 60 km/h on the throttle, by car, mode and lock, and what it must give.
struct TurnCase {
    int car;
    float mode;
    float lock;      // steer input, right
    float lateralG;  // mean lateral acceleration 0.5-1.5 s into the turn, g (±0.05)
    bool lifts;      // both inner wheels off the ground for at least 0.5 s
    const char* name;
};
const TurnCase kTurns[] = {
    {0, 2.0f, 0.5f, 0.99f, false, "VazNormalHalfLock"},   {0, 2.0f, 1.0f, 0.93f, false, "VazNormalFullLock"},
    {0, 1.0f, 0.5f, 0.94f, false, "VazDriftHalfLock"},    {0, 1.0f, 1.0f, 0.80f, false, "VazDriftFullLock"},
    {0, 3.0f, 0.5f, 0.69f, true, "VazTwoWheelHalfLock"},  {0, 3.0f, 1.0f, 0.59f, true, "VazTwoWheelFullLock"},
    {1, 2.0f, 0.5f, 1.03f, false, "NivaNormalHalfLock"},  {1, 2.0f, 1.0f, 1.01f, false, "NivaNormalFullLock"},
    {1, 1.0f, 0.5f, 0.98f, false, "NivaDriftHalfLock"},   {1, 1.0f, 1.0f, 0.90f, false, "NivaDriftFullLock"},
    {1, 3.0f, 0.5f, 0.65f, true, "NivaTwoWheelHalfLock"}, {1, 3.0f, 1.0f, 0.54f, true, "NivaTwoWheelFullLock"},
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Turn : public TrackTest, public ::testing::WithParamInterface<TurnCase> {};

}  // namespace

TEST_P(Turn, AtSixtyGripsTiltsOrLiftsAsItsModeShould) {
    const TurnCase& c = GetParam();
    load(c.car, c.mode);
    seconds(0.5f);
    axes(1.0f, 0.0f);
    until(20.0f, [&] { return control().speed >= 60.0f; });
    axes(1.0f, c.lock);
    Vec3 last = body().velocity();
    float lateral = 0.0f, largestTilt = 0.0f, run = 0.0f, lifted = 0.0f;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const Vec3 v = body().velocity();
        const Vec3 a = (v - last) / drivingtest::kFrame;
        last = v;
        const Vec3 along = normalize(Vec3{v.x, 0.0f, v.z});
        const Vec3 ah{a.x, 0.0f, a.z};
        if (i >= 30 && i < 90) lateral += length(ah - along * dot(ah, along)) / 9.81f / 60.0f;
        largestTilt = std::max(largestTilt, tilt());
        run = rightWheelsUp() ? run + drivingtest::kFrame : 0.0f;
        lifted = std::max(lifted, run);
    }
    axes(0.0f, 0.0f);
    seconds(3.0f);
    std::printf("[ %s ] lateral %.2f g, largest tilt %.1f degrees, %.2f s on two wheels\n", c.name, lateral,
                largestTilt, lifted);
    EXPECT_NEAR(lateral, c.lateralG, 0.05f);
    if (c.mode == 2.0f && c.lock == 1.0f) {  // a road car's grip at full lock
        EXPECT_GE(lateral, 0.8f);
        EXPECT_LE(lateral, 1.2f);
    }
    if (c.lifts) EXPECT_GE(lifted, 0.5f);
    else {
        EXPECT_EQ(lifted, 0.0f);
        EXPECT_LT(largestTilt, 20.0f);
    }
    EXPECT_GT(car().transform().up().y, 0.95f) << "not back on four wheels";
}

INSTANTIATE_TEST_SUITE_P(ByCarModeAndLock, Turn, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnCase>& row) { return std::string(row.param.name); });

TEST_P(Handling, NoSteadyInputBelowFiftySpinsANormalCarOrTipsANormalOrDriftOne) {
    // Every steady throttle (reverse pedal included) and steer from four starting speeds, 5 s each.
    float worstSlip = 0.0f, worstTilt = 0.0f;
    std::string where;
    for (float mode : {2.0f, 1.0f})
        for (float start : {0.0f, 15.0f, 30.0f, 45.0f})
            for (float throttle : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                for (float steer : {0.3f, 0.6f, 1.0f}) {
                    load(GetParam().index, mode);
                    seconds(0.5f);
                    axes(1.0f, 0.0f);
                    until(20.0f, [&] { return control().speed >= start; });
                    axes(throttle, steer);
                    for (int i = 0; i < 300; ++i) {
                        frames(1);
                        worstTilt = std::max(worstTilt, tilt());
                        if (mode == 2.0f && control().speed < 50.0f && axisSlip() > worstSlip) {
                            worstSlip = axisSlip();
                            where = std::to_string(start) + " km/h, throttle " + std::to_string(throttle) + ", steer " +
                                    std::to_string(steer);
                        }
                    }
                }
    std::printf("[ %s ] Normal: largest slip from the body's axis %.1f degrees (%s); largest tilt %.1f degrees\n",
                GetParam().name, worstSlip, where.c_str(), worstTilt);
    // 31.5° (Vaz) and 33° (Niva) today, both reversing at full lock: a steady turn, not a spin.
    EXPECT_LT(worstSlip, 36.0f) << where;
    EXPECT_LT(worstTilt, 10.0f);  // 8.5° on the Vaz today
}

TEST_P(Handling, DriftModeHoldsAGentleTurnAndASlideThatADriverCounterSteers) {
    // A steady 0.1 of steer at 50 km/h on the throttle stays a turn.
    load(GetParam().index, 1.0f);
    seconds(0.5f);
    axes(1.0f, 0.0f);
    until(20.0f, [&] { return control().speed >= 50.0f; });
    float gentle = 0.0f;
    for (int i = 0; i < 360; ++i) {
        axes(std::clamp(0.3f + 0.15f * (50.0f - control().speed), 0.0f, 1.0f), 0.1f);
        frames(1);
        gentle = std::max(gentle, axisSlip());
    }
    std::printf("[ %s ] Drift, steer 0.1 at 50 km/h: largest body slip %.1f degrees\n", GetParam().name, gentle);
    EXPECT_LT(gentle, 2.0f);  // a turn, not a slide (under a degree today)

    // Slides kicked with the brake button at 50, 60 and 70 km/h, held by the counter-steering driver for 5 s.
    for (float start : {50.0f, 60.0f, 70.0f}) {
        load(GetParam().index, 1.0f);
        seconds(0.5f);
        axes(1.0f, 0.0f);
        until(20.0f, [&] { return control().speed >= start; });
        kickSlide();
        float inBand = 0.0f, largest = 0.0f;
        for (int i = 0; i < 300; ++i) {
            counterSteer(30.0f);
            const float slip = std::abs(bodySlip());
            if (slip >= 15.0f && slip <= 60.0f) inBand += drivingtest::kFrame;
            largest = std::max(largest, slip);
        }
        std::printf("[ %s ] slide from %.0f km/h: %.2f s of 5 between 15 and 60 degrees (largest %.1f), %.0f km/h\n",
                    GetParam().name, start, inBand, largest, control().speed);
        EXPECT_GE(inBand, 4.2f) << start << " km/h";  // 4.65-4.93 s today
        EXPECT_LE(largest, 25.0f) << start << " km/h";
    }
}

TEST_P(Handling, LettingGoInADriftModeSlideAtSixtyStraightensTheCar) {
    load(GetParam().index, 1.0f);
    seconds(0.5f);
    axes(1.0f, 0.0f);
    until(20.0f, [&] { return control().speed >= 75.0f; });
    kickSlide();
    // Held for a second and until it has slowed to 60 km/h in the slide, then every input let go.
    for (int i = 0; i < 60; ++i) counterSteer(30.0f);
    until(3.0f, [&] {
        counterSteer(30.0f);
        return control().speed <= 60.0f;
    });
    const float slipAtRelease = std::abs(bodySlip());
    const float speedAtRelease = control().speed;
    axes(0.0f, 0.0f);
    float largest = 0.0f;
    const float straight = until(4.0f, [&] {
        largest = std::max(largest, axisSlip());
        return std::abs(bodySlip()) < 10.0f;
    });
    std::printf("[ %s ] let go at %.0f km/h in a %.0f degree slide: under 10 degrees after %.2f s (largest %.1f)\n",
                GetParam().name, speedAtRelease, slipAtRelease, straight, largest);
    EXPECT_GE(slipAtRelease, 15.0f);  // it was a slide
    EXPECT_LE(straight, 1.7f);        // 1.23 s (Vaz) and 1.40 s (Niva) today
    EXPECT_GE(straight, 1.0f);
    EXPECT_LT(largest, 25.0f);  // and it never grows on the way: 18° today
}

TEST_F(TrackTest, TenMinutesOfRandomDrivingStayFinite) {
    load(0, 3.0f);
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    std::uniform_int_distribution<int> choice(0, 9);
    float fastest = 0.0f;
    int hits = 0;
    for (int second = 0; second < 600; ++second) {
        if (second % 2 == 0) axes(axis(rng), axis(rng));
        const int c = choice(rng);
        if (c == 0) brakeButton().brake();
        if (c == 1) brakeButton().stopbrake();
        if (second % 30 == 10) place({60, 0.5f, 70});  // run at the ramp
        if (second % 30 == 20) {
            place({0, 0.5f, -100}, 180);
            ++hits;
        }  // and at the wall
        if (second % 30 == 20) axes(1.0f, 0.0f);
        if (second % 60 == 50) car().transform().setRotation(Quat::euler(0, 0, 170));  // upside down, then reset
        frames(60);
        const Vec3 p = car().transform().position();
        const Vec3 v = body().velocity();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "second " << second;
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "second " << second;
        ASSERT_GT(p.y, -1.0f) << "fell through the ground at second " << second;
        fastest = std::max(fastest, control().speed);
        for (const char* w : {"FL", "FR", "RL", "RR"}) ASSERT_TRUE(std::isfinite(wheel(w).angularVelocity()));
    }
    std::printf("[ Vaz ] 10 min of random input, %d wall runs: fastest %.1f km/h\n", hits, fastest);
    EXPECT_LT(fastest, 250.0f);
}

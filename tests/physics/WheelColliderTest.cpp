#include <gtest/gtest.h>

#include "platform/core/Object.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "tests/physics/PhysicsTestSupport.hpp"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

const char* const kWheels[] = {"/Cart/FL", "/Cart/FR", "/Cart/RL", "/Cart/RR"};

}  // namespace

TEST(WheelFrictionCurve, ValuesAtAndBetweenTheKnots) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Row {
        float slip, value;
    };
    const Row rows[] = {
        {0.0f, 0.0f},   // no slip, no force
        {0.2f, 1.5f},   // half way up: 2u − u² = 0.75, times the stiffness
        {0.4f, 2.0f},   // extremum
        {-0.4f, 2.0f},  // the curve is even in the slip
        {0.6f, 1.5f},   // half way down: 1 + (0.5 − 1)·0.5
        {0.8f, 1.0f},   // asymptote
        {3.0f, 1.0f},   // flat beyond it
    };
    for (const Row& r : rows) EXPECT_NEAR(c.evaluate(r.slip), r.value, 1e-5f) << "slip " << r.slip;
    // Zero slope at both knots: the curve is flat to first order around them.
    for (float knot : {0.4f, 0.8f}) {
        const float d = 1e-3f;
        EXPECT_NEAR(c.evaluate(knot - d), c.evaluate(knot), 1e-4f) << knot;
        EXPECT_NEAR(c.evaluate(knot + d), c.evaluate(knot), 1e-4f) << knot;
    }
}

// A cart put into a 45° slide: the sideways speed its tyres take out in 0.1 s shows their side grip. A rear wheel
// spun up by its motor gives up side grip (combined slip), more so with the slip ratio weighted; a free-rolling
// one keeps it whatever the weight; a rear curve that rises past its knee grips harder in the slide.
TEST_F(PhysicsTest, SideGripInASlideFollowsTheRearCurveTheSpinAndItsWeight) {
    struct Row {
        float motor, weight, asymptoteValue;
        const char* name;
    };
    const Row rows[] = {
        {0.0f, 1.0f, 0.75f, "free"},
        {0.0f, 2.0f, 0.75f, "free, weighted"},
        {3000.0f, 1.0f, 0.75f, "spun"},
        {3000.0f, 2.0f, 0.75f, "spun, weighted"},
        {0.0f, 1.0f, 1.5f, "free, rising curve"},
    };
    float lost[5] = {};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        load("cart");
        seconds(1.0f);
        for (const char* path : {"/Cart/RL", "/Cart/RR"}) {
            auto& w = get<WheelCollider>(path);
            w.slipRatioWeight = rows[i].weight;
            w.sidewaysFriction = {0.2f, 1.0f, 0.8f, rows[i].asymptoteValue, 1.0f};
            w.motorTorque = rows[i].motor;
        }
        auto& rb = get<RigidBody>("/Cart");
        rb.setVelocity({6.0f, 0.0f, 6.0f});
        steps(5);
        lost[i] = 6.0f - rb.velocity().x;
        std::printf("[ %s ] sideways speed lost in 0.1 s: %.3f m/s\n", rows[i].name, lost[i]);
    }
    // Measured: 0.70 free, 0.66 weighted, 0.43 spun, 0.38 spun and weighted, 1.04 on the rising curve.
    EXPECT_NEAR(lost[1], lost[0], 0.1f * lost[0]);  // a free-rolling wheel barely feels the weight
    EXPECT_LT(lost[2], 0.7f * lost[0]);             // a spun-up rear slides more easily
    EXPECT_LT(lost[3], lost[2] - 0.03f);            // and more so when its slip ratio is weighted
    EXPECT_GT(lost[4], 1.3f * lost[0]);             // a rising curve's budget is its highest value
}

TEST_F(PhysicsTest, SprungMassesSumToTheBodyAndBalanceItsCentreOfMass) {
    load("cart");
    auto& rb = get<RigidBody>("/Cart");
    struct Row {
        Vec3 com;
        const char* what;
    };
    const Row rows[] = {
        {{0, 0, 0}, "centred: a quarter each"},
        {{0, 0.3f, 0.6f}, "forward: the front carries more; height does not matter"},
        {{0.2f, 0, -0.4f}, "right and back"},
    };
    for (const Row& r : rows) {
        rb.setCenterOfMass(r.com);
        float sum = 0, mx = 0, mz = 0;
        for (const char* path : kWheels) {
            const auto& w = get<WheelCollider>(path);
            const Vec3 mount = obj(path).transform().localPosition;
            sum += w.sprungMass();
            mx += w.sprungMass() * mount.x;
            mz += w.sprungMass() * mount.z;
        }
        EXPECT_NEAR(sum, 1000.0f, 0.01f) << r.what;
        EXPECT_NEAR(mx, 1000.0f * r.com.x, 0.01f) << r.what;
        EXPECT_NEAR(mz, 1000.0f * r.com.z, 0.01f) << r.what;
    }
    rb.setCenterOfMass({0, 0, 0});
    EXPECT_NEAR(get<WheelCollider>("/Cart/FL").sprungMass(), 250.0f, 0.01f);
    rb.setCenterOfMass({0, 0, 0.6f});
    EXPECT_NEAR(get<WheelCollider>("/Cart/FL").sprungMass(), 1000 * (1.2f + 0.6f) / 2.4f / 2, 0.01f);
    // A wheel taken away hands its share to the others.
    obj("/Cart/RR").setActive(false);
    float sum = 0;
    for (const char* path : {"/Cart/FL", "/Cart/FR", "/Cart/RL"}) sum += get<WheelCollider>(path).sprungMass();
    EXPECT_NEAR(sum, 1000.0f, 0.01f);
}

TEST_F(PhysicsTest, ParkedCartSettlesAtTheSpringTargetAndStaysPut) {
    load("cart");
    seconds(3.0f);
    const Vec3 settled = obj("/Cart").transform().position();
    for (const char* path : kWheels) {
        const auto& w = get<WheelCollider>(path);
        EXPECT_TRUE(w.isGrounded()) << path;
        EXPECT_NEAR(w.compression(), 0.5f * 0.2f, 0.005f) << path;
        WheelHit hit;
        ASSERT_TRUE(w.getGroundHit(hit));
        EXPECT_NEAR(hit.force, 250.0f * 9.81f, 50.0f) << path;
        EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 1e-3f) << path;
    }
    float maxSpeed = 0;
    for (int i = 0; i < 500; ++i) {  // 10 s
        steps(1);
        maxSpeed = std::max(maxSpeed, length(get<RigidBody>("/Cart").velocity()));
    }
    EXPECT_LT(distance(obj("/Cart").transform().position(), settled), 0.01f);
    EXPECT_LT(maxSpeed, 0.01f);
}

TEST_F(PhysicsTest, AirborneWheelsHangAtFullTravelWithNoHitAndNoSlip) {
    load("cart");
    obj("/Cart").transform().setPosition({0, 3, 0});
    steps(2);
    for (const char* path : kWheels) {
        const auto& w = get<WheelCollider>(path);
        WheelHit hit;
        EXPECT_FALSE(w.isGrounded()) << path;
        EXPECT_FALSE(w.getGroundHit(hit)) << path;
        Vec3 p;
        Quat q;
        w.getWorldPose(p, q);
        EXPECT_NEAR(distance(p, obj(path).transform().position()), 0.2f, 1e-4f) << path;
    }
    // It lands on its wheels, not its body.
    seconds(3.0f);
    for (const char* path : kWheels) EXPECT_TRUE(get<WheelCollider>(path).isGrounded()) << path;
}

TEST_F(PhysicsTest, MotorDrivesBrakeStopsAndABrakedCartDoesNotJitter) {
    load("cart");
    seconds(1.0f);
    for (const char* path : {"/Cart/RL", "/Cart/RR"}) get<WheelCollider>(path).motorTorque = 400.0f;
    seconds(4.0f);
    auto& rb = get<RigidBody>("/Cart");
    const float v = rb.velocity().z;
    EXPECT_GT(v, 5.0f);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 0.05f);
    WheelHit hit;
    ASSERT_TRUE(get<WheelCollider>("/Cart/RL").getGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.0f);  // a driven wheel turns faster than the ground
    EXPECT_NEAR(get<WheelCollider>("/Cart/FL").angularVelocity() * 0.3f, v, 0.2f);  // a free wheel rolls

    for (const char* path : kWheels) {
        get<WheelCollider>(path).motorTorque = 0.0f;
        get<WheelCollider>(path).brakeTorque = 1500.0f;
    }
    seconds(4.0f);
    EXPECT_LT(length(rb.velocity()), 0.01f);
    const Vec3 stopped = obj("/Cart").transform().position();
    float maxSpin = 0;
    for (int i = 0; i < 250; ++i) {
        steps(1);
        for (const char* path : kWheels)
            maxSpin = std::max(maxSpin, std::abs(get<WheelCollider>(path).angularVelocity()));
    }
    EXPECT_EQ(maxSpin, 0.0f);
    EXPECT_LT(distance(obj("/Cart").transform().position(), stopped), 0.005f);
}

TEST_F(PhysicsTest, PositiveSteerTurnsRightAndShowsInThePose) {
    load("cart");
    seconds(1.0f);
    for (const char* path : {"/Cart/RL", "/Cart/RR"}) get<WheelCollider>(path).motorTorque = 300.0f;
    seconds(2.0f);
    for (const char* path : {"/Cart/FL", "/Cart/FR"}) get<WheelCollider>(path).steerAngle = 20.0f;
    seconds(1.0f);
    EXPECT_GT(get<RigidBody>("/Cart").angularVelocity().y, 0.2f);  // +y turns forward (+z) towards right (+x)
    Vec3 p;
    Quat q;
    get<WheelCollider>("/Cart/FL").getWorldPose(p, q);
    const Vec3 axle = q * Vec3::right();
    const Vec3 expected = Quat::angleAxis(20.0f, obj("/Cart").transform().up()) * obj("/Cart").transform().right();
    EXPECT_NEAR(dot(axle, expected), 1.0f, 1e-3f);  // the spin turns about the steered axle
}

TEST_F(PhysicsTest, BrakedCartHoldsOnASlopeAndRollsDownWhenReleased) {
    load("cart");
    // Onto the 15° slope, 5 m up it, facing uphill.
    Object& cart = obj("/Cart");
    cart.transform().setRotation(Quat::euler(-15, 0, 0));
    cart.transform().setPosition(Vec3{50, 0, 0} + Quat::euler(-15, 0, 0) * Vec3{0, 0.5f + 0.42f, 5});
    for (const char* path : kWheels) get<WheelCollider>(path).brakeTorque = 1500.0f;
    seconds(2.0f);
    const Vec3 held = cart.transform().position();
    seconds(10.0f);
    EXPECT_LT(distance(cart.transform().position(), held), 0.01f);
    for (const char* path : kWheels) get<WheelCollider>(path).brakeTorque = 0.0f;
    seconds(2.0f);
    // Rolling back like a car in neutral: g·sin 15° less rolling resistance and the wheels' own inertia, about
    // 2.3 m/s², so some 4.5 m/s after 2 s.
    EXPECT_NEAR(length(get<RigidBody>("/Cart").velocity()), 4.5f, 0.3f);
    EXPECT_LT(get<RigidBody>("/Cart").velocity().z, 0.0f);
}

#include <gtest/gtest.h>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "tests/physics/PhysicsTestSupport.hpp"

using namespace platform;
using physicstest::PhysicsTest;
using physicstest::Recorder;

namespace {

std::vector<std::string> events(Recorder& r) { return r.events; }

}  // namespace

TEST_F(PhysicsTest, CrateFallsRestsAndReportsOneBeginOnBothSides) {
    load("drop");
    seconds(3.0f);
    Object& crate = obj("/Crate");
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(length(get<RigidBody>("/Crate").velocity()), 0.05f);
    EXPECT_EQ(events(get<Recorder>("/Crate")), std::vector<std::string>{"begin Ground"});
    EXPECT_EQ(events(get<Recorder>("/Ground")), std::vector<std::string>{"begin Crate"});
    // What the crate was told: the floor's tag, a normal towards itself, the impact speed of a 2.5 m fall.
    const Collision& c = get<Recorder>("/Crate").lastBegin;
    EXPECT_EQ(c.otherObject->tag(), "Floor");
    EXPECT_EQ(c.otherCollider, obj("/Ground").getComponent<BoxCollider>());
    EXPECT_GT(c.normal.y, 0.9f);
    EXPECT_GT(c.relativeVelocity.y, 6.0f);
}

TEST_F(PhysicsTest, TeleportMovesTheBodyKeepsItsVelocityAndEndsTheContact) {
    load("drop");
    seconds(2.0f);
    Object& crate = obj("/Crate");
    auto& rb = get<RigidBody>("/Crate");
    rb.useGravity = false;
    rb.setVelocity({2, 0, 0});
    crate.transform().setPosition({0, 10, 0});
    steps(1);
    EXPECT_NEAR(crate.transform().position().x, 0.04f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().y, 10.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-3f);
    EXPECT_EQ(events(get<Recorder>("/Crate")), (std::vector<std::string>{"begin Ground", "end Ground"}));
    EXPECT_EQ(events(get<Recorder>("/Ground")), (std::vector<std::string>{"begin Crate", "end Crate"}));
}

TEST_F(PhysicsTest, InactiveColliderLeavesTheWorldWithoutAnEvent) {
    load("drop");
    obj("/Shelf").setActive(true);
    seconds(2.0f);
    Object& crate = obj("/Crate");
    EXPECT_NEAR(crate.transform().position().y, 1.6f, 0.02f);  // on the shelf: 1 + 0.1 + 0.5
    obj("/Shelf").setActive(false);
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(events(get<Recorder>("/Crate")), (std::vector<std::string>{"begin Shelf", "begin Ground"}));
}

TEST_F(PhysicsTest, InactiveBodyStopsAndResumesWhereItWas) {
    load("drop");
    seconds(0.3f);
    Object& crate = obj("/Crate");
    crate.setActive(false);
    const float y = crate.transform().position().y;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(crate.transform().position().y, y);
    crate.setActive(true);
    seconds(3.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndLeaveOnceAtTheRealOverlap) {
    load("trigger");
    auto& ball = get<RigidBody>("/Ball");
    ball.setVelocity({5, 0, 0});
    Object& b = obj("/Ball");
    auto& zone = get<Recorder>("/Zone");
    // The ball's surface reaches the zone's face (x = −1) when its centre is at −1.4.
    while (b.transform().position().x < -1.5f) steps(1);
    EXPECT_TRUE(zone.events.empty()) << "entered at x = " << b.transform().position().x;
    while (b.transform().position().x < -1.3f) steps(1);
    EXPECT_EQ(zone.events, std::vector<std::string>{"enter Ball"});
    while (b.transform().position().x < 1.3f) steps(1);
    EXPECT_EQ(zone.events, std::vector<std::string>{"enter Ball"});
    while (b.transform().position().x < 1.5f) steps(1);
    seconds(1.0f);
    EXPECT_EQ(zone.events, (std::vector<std::string>{"enter Ball", "leave Ball"}));
    EXPECT_EQ(events(get<Recorder>("/Ball")), (std::vector<std::string>{"enter Zone", "leave Zone"}));
    // The trigger did not slow the ball, and the static pillar inside the zone never counted.
    EXPECT_NEAR(ball.velocity().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, TriangleMeshAndConvexHullsCarryBodies) {
    load("mesh");
    float lowestRock = 100.0f;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        lowestRock = std::min(lowestRock, obj("/Rock").transform().position().y);
    }
    EXPECT_NEAR(obj("/Ball").transform().position().y, 0.5f, 0.03f);
    // The tetrahedron lands on the wedge (0.875 m high under it) and cannot pass through it or the floor.
    EXPECT_GT(lowestRock, 0.3f);
}

TEST_F(PhysicsTest, CastsFindTheNearestColliderAndHonourTheFilter) {
    load("casts");
    steps(1);
    auto& body = get<RigidBody>("/Body");
    struct Case {
        const char* what;
        physics::CastFilter filter;
        float distance;
        const char* object;
    };
    const Case cases[] = {
        {"the body's top sphere first", {}, 1.5f, "Body"},
        {"past the body, the trigger skipped", {&body, false}, 10.0f, "Ground"},
        {"past the body onto the trigger", {&body, true}, 6.5f, "Zone"},
    };
    for (const Case& c : cases) {
        auto hit = physics::raycast(scene(), {0, 10, 0}, {0, -2, 0}, 50.0f, c.filter);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        EXPECT_EQ(hit->collider->object().name(), c.object) << c.what;
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f) << c.what;
    }
    auto top = physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->body, &body);
    EXPECT_NE(dynamic_cast<SphereCollider*>(top->collider), nullptr);
    EXPECT_FALSE(physics::raycast(scene(), {0, 10, 0}, {0, 1, 0}, 50.0f));
    EXPECT_FALSE(physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 1.0f));  // too short

    // A sphere sweep stops when its surface touches: its centre travels 0.5 less than a ray would.
    auto sweep =
        physics::shapeCast(scene(), physics::CastShape::sphere(0.5f), {0, 10, 0}, {0, -1, 0}, 50.0f, {&body, false});
    ASSERT_TRUE(sweep);
    EXPECT_NEAR(sweep->distance, 9.5f, 0.02f);
    EXPECT_NEAR(sweep->point.y, 0.0f, 0.02f);
    // A box sweep beside the body reaches the ground.
    auto box =
        physics::shapeCast(scene(), physics::CastShape::box({0.5f, 0.25f, 0.5f}, Quat{}), {8, 5, 0}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->distance, 4.75f, 0.02f);
}

// Wheels sweep cylinders: on a face the first contact is exact; near an edge the edge is met first.
TEST_F(PhysicsTest, CylinderAndSphereSweepsMeetTiltedFacesAndEdges) {
    load("casts");
    steps(1);
    const float a = 20.0f * kDegToRad;
    const Vec3 n{-std::sin(a), std::cos(a), 0};  // the tilted box's top face; its plane is n·(p − centre) = 0.5
    const Vec3 centre{30, 0, 0};
    const auto wheel = physics::CastShape::cylinder(0.3f, 0.1f, Quat{});  // axle along x
    auto cast = [&](const physics::CastShape& s, float x) {
        return physics::shapeCast(scene(), s, centre + Vec3{x, 5, 0}, {0, -1, 0}, 10.0f);
    };
    // Over the face: the cylinder's lowest point towards the face (rim at +x, 0.3 below the axle) lands on it.
    for (float x : {-1.0f, 0.0f, 1.5f}) {
        auto hit = cast(wheel, x);
        ASSERT_TRUE(hit) << x;
        const Vec3 low = Vec3{x + 0.1f, 5.0f - 0.3f, 0};
        EXPECT_NEAR(hit->distance, (dot(n, low) - 0.5f) / std::cos(a), 1e-3f) << x;
        EXPECT_NEAR(dot(hit->normal, n), 1.0f, 1e-4f) << x;
        EXPECT_EQ(hit->collider->object().name(), "Tilted");
    }
    auto ball = cast(physics::CastShape::sphere(0.4f), 0.0f);
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->distance, 5.0f - (0.5f + 0.4f) / std::cos(a), 1e-3f);
    // Across the high edge: the flat underside rests on the edge (the library rounds it by a few millimetres).
    const float edgeX = 2 * std::cos(a) - 0.5f * std::sin(a), edgeY = 2 * std::sin(a) + 0.5f * std::cos(a);
    auto edge = cast(wheel, edgeX + 0.04f);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->distance, 4.7f - edgeY, 0.015f);
    EXPECT_FALSE(cast(wheel, edgeX + 0.5f));  // clear of the box: nothing below
    // Too short a sweep misses; an upward one too.
    EXPECT_FALSE(physics::shapeCast(scene(), wheel, centre + Vec3{0, 5, 0}, {0, -1, 0}, 3.0f));
    EXPECT_FALSE(physics::shapeCast(scene(), wheel, centre + Vec3{0, 5, 0}, {0, 1, 0}, 10.0f));
}

TEST_F(PhysicsTest, SceneryFollowsItsObjectAndItsParentsWhenCodeMovesOrScalesThem) {
    load("casts");
    steps(1);
    auto down = [&](const Vec3& from) {
        auto hit = physics::raycast(scene(), from, {0, -1, 0}, 50.0f);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(down({0, 10, 5}), 10.0f, 1e-3f);
    EXPECT_NEAR(down({-30, 10, 0}), 8.9f, 1e-3f);
    obj("/Ground").transform().setPosition({0, 0.5f, 0});
    obj("/Rig").transform().setPosition({-30, 2, 0});
    steps(1);
    EXPECT_NEAR(down({0, 10, 5}), 9.0f, 1e-3f);
    EXPECT_NEAR(down({-30, 10, 0}), 6.9f, 1e-3f);
    // Scaled ×2 along the rig's y and turned 90° about z: the plank (now 2 × 0.4 × 2) stands on its edge,
    // its centre 2 m to the rig's left, its top at y = 3.
    obj("/Rig").transform().localScale = {1, 2, 1};
    obj("/Rig").transform().setEulerAngles({0, 0, 90});
    steps(1);
    EXPECT_NEAR(down({-32, 10, 0}), 7.0f, 1e-3f);
    EXPECT_LT(down({-31.5f, 10, 0}), 0.0f);  // beside it: nothing
}

// A wheel without a body, meshes without vertices and a flat box: one log line each, however often the world
// is rebuilt, and the rest of the scene simulates.
TEST_F(PhysicsTest, SceneFaultsAreLoggedOnceAndLeftOut) {
    platform::log().clear();
    load("faults");
    seconds(1.0f);
    obj("/Flat").setActive(false);  // each change rebuilds the world
    steps(1);
    obj("/Flat").setActive(true);
    seconds(1.0f);
    auto count = [](const std::string& part) {
        int n = 0;
        for (const auto& line : platform::log().lines())
            if (line.category == "physics" && line.text.find(part) != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(count("WheelCollider on /LoneWheel: no RigidBody"), 1);
    EXPECT_EQ(count("MeshCollider on /EmptyMesh: no vertices"), 1);
    EXPECT_EQ(count("MeshCollider on /Crate: no vertices"), 1);
    EXPECT_EQ(count("BoxCollider on /Flat: size must be > 0"), 1);
    auto& wheel = get<WheelCollider>("/LoneWheel");
    EXPECT_FALSE(wheel.isGrounded());
    EXPECT_EQ(wheel.sprungMass(), 0.0f);
    // The crate's unit box rests on the ground.
    EXPECT_NEAR(obj("/Crate").transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, MassPropertiesFollowTheCollidersAndTheSetCentre) {
    load("massprops");
    auto& dumbbell = get<RigidBody>("/Dumbbell");
    EXPECT_NEAR(length(dumbbell.centerOfMass()), 0.0f, 1e-5f);
    // Two 4 kg unit cubes at x = ±1: own 4·(1+1)/12 each, plus 4·1² about y and z.
    const Vec3 i = dumbbell.inertiaTensor();
    EXPECT_NEAR(i.x, 2 * 4 * 2 / 12.0f, 1e-3f);
    EXPECT_NEAR(i.y, 2 * (4 * 2 / 12.0f + 4), 1e-3f);
    EXPECT_NEAR(i.z, 2 * (4 * 2 / 12.0f + 4), 1e-3f);

    auto& slab = get<RigidBody>("/Slab");
    EXPECT_EQ(slab.centerOfMass(), (Vec3{0, -0.5f, 0}));
    // 12 kg, 2 × 1 × 4: own (17, 20, 5); the centre 0.5 m low adds 12·0.25 about x and z.
    EXPECT_NEAR(slab.inertiaTensor().x, 20.0f, 1e-3f);
    EXPECT_NEAR(slab.inertiaTensor().y, 20.0f, 1e-3f);
    EXPECT_NEAR(slab.inertiaTensor().z, 8.0f, 1e-3f);
    slab.resetCenterOfMass();
    EXPECT_NEAR(slab.inertiaTensor().x, 17.0f, 1e-3f);

    // A body spun about its set centre keeps that point still.
    dumbbell.setCenterOfMass({1, 0, 0});
    dumbbell.setAngularVelocity({0, 2, 0});
    steps(25);
    EXPECT_NEAR(dumbbell.worldCenterOfMass().x, 1.0f, 1e-3f);
    EXPECT_NEAR(dumbbell.worldCenterOfMass().z, 0.0f, 1e-3f);
    EXPECT_NEAR(obj("/Dumbbell").transform().position().x, 1.0f - std::cos(1.0f), 0.02f);
}

TEST_F(PhysicsTest, ForcesActForOneStepAndAtTheirPoint) {
    load("massprops");
    auto& slab = get<RigidBody>("/Slab");
    slab.resetCenterOfMass();
    // 24 N on 12 kg for one 0.02 s step: 0.04 m/s, then nothing more.
    slab.addForce({24, 0, 0});
    steps(1);
    EXPECT_NEAR(slab.velocity().x, 0.04f, 1e-4f);
    steps(1);
    EXPECT_NEAR(slab.velocity().x, 0.04f, 1e-4f);
    // Off-centre: the same push at the +z end also turns the slab about y: (0, 0, 2) × (24, 0, 0) = (0, 48, 0)
    // N·m on 20 kg·m² for 0.02 s.
    slab.addForceAtPosition({24, 0, 0}, slab.worldCenterOfMass() + Vec3{0, 0, 2});
    steps(1);
    EXPECT_NEAR(slab.angularVelocity().y, 48 * 0.02f / 20, 2e-3f);
    EXPECT_NEAR(slab.velocity().x, 0.08f, 1e-4f);
}

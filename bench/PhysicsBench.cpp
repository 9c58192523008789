// Physics benchmarks (figures in docs/performance.md):
//  - CarStep: one physics step of the Vaz on the test track, driving in a circle (world step + four wheels);
//  - RaycastVehicleStep: the same chassis on Bullet's own raycast vehicle, the reference, in the same run;
//    both hold kCircleKmh on the same steering lock (drive force on below it, off above), so that the two
//    step like with like (contacts, wheel speeds) and the ratio compares equal work;
//  - TrackFrame: one whole game frame holding one physics step (behaviours included);
//  - HeadlessDrive60s: 60 s of game time with scripted inputs, reported as times faster than real time.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "driving/drift.hpp"
#include "driving/registerDriving.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/DriftSelect.hpp"

namespace {

constexpr float kStep = platform::Time::kPhysicsStepSeconds;
/// The speed both benchmarked cars hold on their circle, km/h.
constexpr float kCircleKmh = 40.0f;

/// The test track with the Vaz in Normal mode, settled for a second.
struct Track {
    platform::PhysicsSystem physics;
    std::unique_ptr<platform::Engine> engine;

    Track() {
        platform::registerUi();
        platform::registerRender();
        platform::registerPhysics();
        game::registerDriving();
        platform::log().setEcho(false);
        platform::input().reset();
        game::DriftSelect::drifting = 2.0f;
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{DG_SCENES_DIR, {"testtrack"}, 1});
        engine->addSystem(&physics);
        if (!engine->start().empty()) std::abort();
        for (int i = 0; i < 50; ++i) engine->runFrame(kStep);
    }
    platform::Object& car() { return *engine->scene()->findByPath("/Araba"); }
    platform::WheelCollider& wheel(const char* n) {
        return *car().findChild(n)->getComponent<platform::WheelCollider>();
    }
};

void CarStep(benchmark::State& state) {
    Track t;
    // Torques stay as set: the controller does not run when the system is stepped on its own.
    t.wheel("RL").motorTorque = t.wheel("RR").motorTorque = 300.0f;
    t.wheel("FL").steerAngle = t.wheel("FR").steerAngle = 8.0f;
    platform::RigidBody& body = *t.car().getComponent<platform::RigidBody>();
    platform::WheelCollider* driven[2] = {&t.wheel("RL"), &t.wheel("RR")};
    auto hold = [&] {
        const float torque = platform::length(body.velocity()) * 3.6f < kCircleKmh ? 300.0f : 0.0f;
        for (platform::WheelCollider* w : driven) w->motorTorque = torque;
    };
    for (int i = 0; i < 600; ++i) {
        hold();
        t.physics.physicsStep(*t.engine->scene(), kStep);
    }
    // Every 100 steps the car is put back at the centre (keeping its motion), so that it never leaves the field:
    // at road-car grip the circle is some 45 m across.
    int n = 0;
    double speed = 0;
    for (auto _ : state) {
        if (++n % 100 == 0) t.car().transform().setPosition({0, t.car().transform().position().y, 0});
        hold();
        t.physics.physicsStep(*t.engine->scene(), kStep);
        speed += platform::length(body.velocity()) * 3.6f;
    }
    state.counters["speed_kmh"] = speed / std::max(n, 1);
}
BENCHMARK(CarStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The same chassis (mass, boxes, wheel positions, radius, travel, spring per mass) on btRaycastVehicle.
void RaycastVehicleStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81, 0));

    btBoxShape groundShape(btVector3(3000, 0.5, 3000));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5, 0)));
    world.addRigidBody(&ground);

    const btVector3 com(0, 0.2, 0.05);  // as the Normal mode sets it
    btBoxShape lower(btVector3(0.81, 0.385, 2.05));
    btBoxShape cabin(btVector3(0.7, 0.25, 1.0));
    btCompoundShape chassisShape;
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.165, 0) - com), &lower);
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8, -0.2) - com), &cabin);
    const btScalar mass = 1060;
    btVector3 inertia;
    chassisShape.calculateLocalInertia(mass, inertia);
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &chassisShape, inertia));
    chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.39, 0) + com));
    chassis.setActivationState(DISABLE_DEACTIVATION);
    chassis.setDamping(0.02, 0.1);  // a little drag; the speed is held by the drive force
    world.addRigidBody(&chassis);

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 25.0f;  // per unit of chassis mass: 26500 N/m over 1060 kg
    tuning.m_suspensionCompression = 4.0f;
    tuning.m_suspensionDamping = 5.0f;
    tuning.m_frictionSlip = 2.0f;
    tuning.m_maxSuspensionTravelCm = 20.0f;
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    world.addAction(&vehicle);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const btVector3 mounts[4] = {{-0.68, 0, 1.21}, {0.68, 0, 1.21}, {-0.66, 0, -1.21}, {0.66, 0, -1.21}};
    for (int i = 0; i < 4; ++i) vehicle.addWheel(mounts[i] - com, down, axle, 0.196, 0.29, tuning, i < 2);
    for (int i = 0; i < 2; ++i) vehicle.setSteeringValue(8.0f * 3.14159265f / 180.0f, i);
    auto hold = [&] {
        const btScalar force = chassis.getLinearVelocity().length() * 3.6 < kCircleKmh ? 300.0 / 0.29 : 0.0;
        for (int i = 2; i < 4; ++i) vehicle.applyEngineForce(force, i);
    };

    for (int i = 0; i < 600; ++i) {
        hold();
        world.stepSimulation(kStep, 0, kStep);
    }
    int n = 0;
    double speed = 0;
    for (auto _ : state) {
        if (++n % 1000 == 0) {
            btTransform tr = chassis.getWorldTransform();
            tr.setOrigin(btVector3(0, tr.getOrigin().y(), 0));
            chassis.setWorldTransform(tr);
        }
        hold();
        world.stepSimulation(kStep, 0, kStep);
        speed += chassis.getLinearVelocity().length() * 3.6;
    }
    state.counters["speed_kmh"] = speed / std::max(n, 1);
    state.counters["height_m"] = static_cast<double>(chassis.getWorldTransform().getOrigin().y());
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    world.removeRigidBody(&ground);
}
BENCHMARK(RaycastVehicleStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void TrackFrame(benchmark::State& state) {
    Track t;
    platform::input().setOverride("Vertical", 0.6f);
    platform::input().setOverride("Horizontal", 0.3f);
    for (int i = 0; i < 250; ++i) t.engine->runFrame(kStep);
    for (auto _ : state) t.engine->runFrame(kStep);
    platform::input().reset();
}
BENCHMARK(TrackFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Scripted inputs: accelerate, weave, brake, reverse, in a 20 s cycle.
void script(float t, platform::Engine& e) {
    const float c = std::fmod(t, 20.0f);
    float v = 1.0f, h = 0.0f;
    if (c >= 6 && c < 12) h = std::sin(c * 2.0f);
    if (c >= 12 && c < 15) v = 0.0f;
    if (c >= 15) v = -1.0f;
    platform::input().setOverride("Vertical", v);
    platform::input().setOverride("Horizontal", h);
    auto* brake = e.scene()->find("brake")->getComponent<game::drift>();
    if (c >= 12 && c < 14) brake->brake();
    else brake->stopbrake();
}

void HeadlessDrive60s(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<Track>();
        state.ResumeTiming();
        constexpr float kFrame = 1.0f / 60.0f;
        for (int f = 0; f < 3600; ++f) {
            script(static_cast<float>(f) * kFrame, *t->engine);
            t->engine->runFrame(kFrame);
        }
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    platform::input().reset();
    state.counters["x_realtime"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(HeadlessDrive60s)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

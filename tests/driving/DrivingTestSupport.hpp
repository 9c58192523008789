#pragma once

// The test track (scenes/testtrack.yaml) in a headless engine with the physics system, frames of 1/60 s as the
// game runs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "driving/CarControl.hpp"
#include "driving/drift.hpp"
#include "driving/registerDriving.hpp"
#include "garage/CarSelect.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/DriftSelect.hpp"

namespace drivingtest {

inline constexpr float kFrame = 1.0f / 60.0f;

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::registerUi();
        platform::registerRender();
        platform::registerPhysics();
        game::registerDriving();
        platform::log().setEcho(false);
        platform::input().reset();
        game::CarControl::sidewaysBack = 2.0f;
    }
    void TearDown() override {
        m_engine.reset();
        platform::input().reset();
        game::CarSelect::currentCar = 0;
        game::DriftSelect::drifting = 0.0f;
        game::CarControl::sidewaysBack = 2.0f;
        platform::log().setEcho(true);
    }

    /// Loads the test track with `car` (0 Vaz, 1 Niva) chosen in drive `mode`; the other car is put away.
    void load(int car, float mode) {
        game::CarSelect::currentCar = car;
        game::DriftSelect::drifting = mode;
        m_engine.reset();
        m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{DG_SCENES_DIR, {"testtrack"}, 1});
        m_engine->addSystem(&m_physics);
        ASSERT_EQ(m_engine->start(), "");
        if (car == 1) {
            obj("/Araba").setActive(false);
            obj("/Niva").setActive(true);
        }
        m_car = car == 1 ? &obj("/Niva") : &obj("/Araba");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) m_engine->runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    /// Runs frames until `done` holds or `limit` seconds pass; returns the time taken (limit when it never held).
    template <class F>
    float until(float limit, F done) {
        float t = 0.0f;
        while (t < limit && !done()) {
            frames(1);
            t += kFrame;
        }
        return t;
    }

    platform::Object& obj(const std::string& path) {
        platform::Object* o = m_engine->scene()->findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    platform::Object& car() { return *m_car; }
    game::CarControl& control() { return *m_car->getComponent<game::CarControl>(); }
    platform::RigidBody& body() { return *m_car->getComponent<platform::RigidBody>(); }
    platform::WheelCollider& wheel(const char* name) {
        return *m_car->findChild(name)->getComponent<platform::WheelCollider>();
    }
    game::drift& brakeButton() { return *obj("/brake").getComponent<game::drift>(); }
    static void axes(float vertical, float horizontal) {
        platform::input().setOverride("Vertical", vertical);
        platform::input().setOverride("Horizontal", horizontal);
    }
    /// Speed along the car's forward axis, km/h: negative while it moves backwards.
    float forwardKmh() { return car().transform().inverseTransformDirection(body().velocity()).z * 3.6f; }
    /// Largest |sideways slip| over the four wheels now (an airborne wheel reads 0).
    float sideSlip() {
        float m = 0.0f;
        for (const char* w : {"FL", "FR", "RL", "RR"}) {
            platform::WheelHit hit;
            if (wheel(w).getGroundHit(hit)) m = std::max(m, std::abs(hit.sidewaysSlip));
        }
        return m;
    }
    /// Body slip angle: the horizontal velocity's angle from the nose, degrees, positive to the right; 0 below
    /// 2 m/s, where the angle means nothing.
    float bodySlip() {
        const platform::Vec3 v = body().velocity();
        const float vf = platform::dot(v, car().transform().forward());
        const float vr = platform::dot(v, car().transform().right());
        if (std::sqrt(vf * vf + vr * vr) < 2.0f) return 0.0f;
        return std::atan2(vr, vf) * platform::kRadToDeg;
    }
    /// The velocity's angle from the body's axis either way along it (a car reversing straight reads 0), 0..90°.
    float axisSlip() {
        const float b = std::abs(bodySlip());
        return std::min(b, 180.0f - b);
    }
    /// Tilt of the body from upright, degrees.
    float tilt() { return std::acos(std::clamp(car().transform().up().y, -1.0f, 1.0f)) * platform::kRadToDeg; }
    /// Whether both right-hand wheels are off the ground (the inner ones in a turn to the right).
    bool rightWheelsUp() { return !wheel("FR").isGrounded() && !wheel("RR").isGrounded(); }

    /// A simple drifting driver for one frame: full throttle, and the front wheels aimed along the front axle's
    /// motion, turned further out the more the body slip exceeds `targetDeg` (signed, the side the slide is on)
    /// and against the slip's growth: a proportional-derivative counter-steer on the body slip angle.
    void counterSteer(float targetDeg) {
        const float slip = bodySlip();
        const float rate = (slip - m_lastSlip) / kFrame;
        m_lastSlip = slip;
        const platform::Vec3 axle = (wheel("FL").transform().position() + wheel("FR").transform().position()) * 0.5f;
        const platform::Vec3 va = body().pointVelocity(axle);
        const float axleDeg =
            std::atan2(platform::dot(va, car().transform().right()), platform::dot(va, car().transform().forward())) *
            platform::kRadToDeg;
        const float want = axleDeg + kSteerGain * (slip - targetDeg) + kSteerDamping * rate;
        axes(1.0f, std::clamp(want / control().maxSpeedRotation, -1.0f, 1.0f));
        frames(1);
    }
    /// Kicks a slide to the left (the tail out to the right, positive body slip) at the speed the car has: the
    /// brake button held for 0.4 s with the wheel at half lock left, off the throttle.
    void kickSlide() {
        axes(0.0f, -0.5f);
        frames(2);
        brakeButton().brake();
        seconds(0.4f);
        brakeButton().stopbrake();
        m_lastSlip = bodySlip();
    }

    /// Puts the car at `position` facing along +z rotated by `yawDeg`, at rest.
    void place(const platform::Vec3& position, float yawDeg = 0.0f) {
        car().transform().setRotation(platform::Quat::euler(0, yawDeg, 0));
        car().transform().setPosition(position);
        body().setVelocity({});
        body().setAngularVelocity({});
    }

    static constexpr float kSteerGain = 1.0f;     ///< Steer degrees per degree of slip beyond the target.
    static constexpr float kSteerDamping = 0.3f;  ///< Steer degrees per degree/s of slip growth.
    float m_lastSlip = 0.0f;
    platform::PhysicsSystem m_physics;  // before the engine: the engine unloads through it
    std::unique_ptr<platform::Engine> m_engine;
    platform::Object* m_car = nullptr;
};

}  // namespace drivingtest

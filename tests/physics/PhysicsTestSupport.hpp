#pragma once

// A headless engine with the physics system on the scenes of tests/physics/scenes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "tests/support/Find.hpp"

namespace physicstest {

/// Writes every contact and trigger event of its object as a line: "begin Other", "end Other", "enter Other",
/// "leave Other" (the other collider's object name).
class Recorder final : public platform::Behaviour {
public:
    std::vector<std::string> events;
    platform::Collision lastBegin;

    void onCollisionBegin(const platform::Collision& c) override {
        events.push_back("begin " + c.otherObject->name());
        lastBegin = c;
    }
    void onCollisionEnd(const platform::Collision& c) override { events.push_back("end " + c.otherObject->name()); }
    void onTriggerEnter(platform::Component& other) override { events.push_back("enter " + other.object().name()); }
    void onTriggerLeave(platform::Component& other) override { events.push_back("leave " + other.object().name()); }
    static void describe(platform::Describer<Recorder>&) {}
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::registerPhysics();
        platform::Registry::instance().add<Recorder>("Recorder");
        platform::log().setEcho(false);
    }
    void TearDown() override {
        m_engine.reset();
        platform::log().setEcho(true);
    }

    /// Starts the engine on tests/physics/scenes/<name>.yaml; fails the test on a load error.
    void load(const std::string& name) {
        m_engine.reset();
        m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{DG_PHYSICS_TEST_SCENES, {name}, 1});
        m_engine->addSystem(&m_physics);
        const std::string err = m_engine->start();
        ASSERT_EQ(err, "");
    }
    /// Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) m_engine->runFrame(platform::Time::kPhysicsStepSeconds);
    }
    void seconds(float s) { steps(static_cast<int>(std::lround(s / platform::Time::kPhysicsStepSeconds))); }

    platform::Object& obj(const std::string& path) { return testkit::objectAt(*m_engine->scene(), path); }
    template <class T>
    T& get(const std::string& path) {
        return testkit::componentAt<T>(*m_engine->scene(), path);
    }
    platform::Scene& scene() { return *m_engine->scene(); }

    platform::PhysicsSystem m_physics;  // declared before the engine: the engine unloads through it
    std::unique_ptr<platform::Engine> m_engine;
};

}  // namespace physicstest

#pragma once

// Scenes written by the test in a headless engine with physics and the UI queue, frames of 1/60 s.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "tests/support/Find.hpp"
#include "tests/support/SceneTest.hpp"

namespace worldtest {

/// Materials named as the driving scene's wall looks, plus two plain looks for the impact outcomes.
inline const char* const kMaterials =
    "materials:\n"
    "  duvar: { color: [0.9, 0.9, 0.8, 1] }\n"
    "  catlakduvar: { color: [0.6, 0.5, 0.4, 1] }\n"
    "  kirikduvar: { color: [0.3, 0.3, 0.3, 1] }\n"
    "  lowLook: { color: [0, 0, 1, 1] }\n"
    "  hardLook: { color: [1, 0, 0, 1] }\n";

class WorldTest : public testkit::SceneTest {
protected:
    void TearDown() override {
        m_engine.reset();
        testkit::SceneTest::TearDown();
    }
    /// Starts an engine with the UI queue and physics on scene `name` written by the test.
    void run(const std::string& name, const std::string& yaml) {
        scene(name, yaml);
        scene("materials", kMaterials);  // replaces the fixture's materials.yaml
        m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{scenesDir(), {name}, 3});
        m_engine->addSystem(&ui());
        m_engine->addSystem(&m_physics);
        ASSERT_EQ(m_engine->start(), "");
    }
    void frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) m_engine->runFrame(seconds);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    platform::Object& obj(const std::string& path) { return testkit::objectAt(*m_engine->scene(), path); }
    template <class T>
    T& get(const std::string& path) {
        return testkit::componentAt<T>(*m_engine->scene(), path);
    }
    /// How many lines with exactly this text were logged since the test began.
    static int logged(const std::string& text) {
        int n = 0;
        for (const auto& l : platform::log().lines())
            if (l.text == text) ++n;
        return n;
    }
    void SetUp() override {
        testkit::SceneTest::SetUp();
        platform::log().clear();
    }

    platform::PhysicsSystem m_physics;  // before the engine: the engine unloads through it
    std::unique_ptr<platform::Engine> m_engine;
};

}  // namespace worldtest

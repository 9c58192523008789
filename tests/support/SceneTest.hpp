#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/UiSystem.hpp"

namespace testkit {

/// A headless engine on scenes written by the test: `scene("a", yaml)` puts a scene file in a scratch scenes
/// folder, `start({"a", "b"})` starts with that build list, `step(s)` runs frames of 1/60 s. The store lives
/// in memory unless a test opens a file store itself.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes scenes/<name>.yaml.
    void scene(const std::string& name, const std::string& yaml);
    /// Writes scenes/prefabs/<name>.yaml.
    void prefab(const std::string& name, const std::string& yaml);
    /// Starts the engine; fails the test when the start reports an error.
    platform::Engine& start(std::vector<std::string> buildList);
    /// Starts and returns the error (for tests of bad files).
    std::string tryStart(std::vector<std::string> buildList);
    /// Runs whole frames of 1/60 s covering `seconds`.
    void step(double seconds);
    void frames(int n);

    platform::Engine& engine() { return *m_engine; }
    platform::Scene& sceneNow() { return *m_engine->scene(); }
    platform::Object& object(const std::string& path);
    platform::UiSystem& ui() { return m_ui; }
    const std::string& scenesDir() const { return m_dir; }

private:
    std::string m_dir;
    std::unique_ptr<platform::Store> m_store;
    std::unique_ptr<platform::Engine> m_engine;
    platform::UiSystem m_ui;
};

/// A fresh scratch directory under the system's temporary folder (removed by the caller).
std::string scratchDir(const std::string& prefix);

}  // namespace testkit

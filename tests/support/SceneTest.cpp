/*
 * Gives each test a scratch scenes folder, an in-memory store and an engine run without real time.
 * A test first writes its scene and prefab files there, then starts the engine with a build list,
 * then advances it frame by frame. The store is made current before any engine exists and outlives
 * it.
 */
#include "tests/support/SceneTest.hpp"

#include <cstdlib>
#include <fstream>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "tests/support/Find.hpp"

namespace fs = std::filesystem;

namespace testkit {

// mkdtemp fills in the X's in place, so `pattern` ends up holding the real path. An empty result
// means the folder could not be made, and callers must check for it.
std::string scratchDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void SceneTest::SetUp() {
    game::registerGame();
    platform::log().setEcho(false);
    m_dir = scratchDir("dg-scenetest");
    ASSERT_FALSE(m_dir.empty());
    fs::create_directories(fs::path(m_dir) / "prefabs");
    std::ofstream(fs::path(m_dir) / "materials.yaml") << "materials:\n  grey: { color: [0.5, 0.5, 0.5, 1] }\n"
                                                         "  red: { color: [1, 0, 0, 1] }\n";
    // The game's own catalogue, in English, as a fresh run of the game has it.
    ASSERT_EQ(platform::messages().load(std::string(DG_SOURCE_DIR) + "/assets/lang"), "");
    m_store = platform::Store::open("");
    platform::setCurrentStore(m_store.get());
}

void SceneTest::TearDown() {
    // The engine goes before the store, so nothing it tears down finds the store already gone.
    m_engine.reset();
    platform::setCurrentStore(nullptr);
    m_store.reset();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
    platform::log().setEcho(true);
}

void SceneTest::scene(const std::string& name, const std::string& yaml) {
    std::ofstream(fs::path(m_dir) / (name + ".yaml")) << yaml;
}

void SceneTest::prefab(const std::string& name, const std::string& yaml) {
    std::ofstream(fs::path(m_dir) / "prefabs" / (name + ".yaml")) << yaml;
}

std::string SceneTest::tryStart(std::vector<std::string> buildList) {
    // Without this a second start would build the new engine while the old one still lived.
    m_engine.reset();
    m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{m_dir, std::move(buildList), 7});
    m_engine->addSystem(&m_ui);
    return m_engine->start();
}

platform::Engine& SceneTest::start(std::vector<std::string> buildList) {
    const std::string err = tryStart(std::move(buildList));
    EXPECT_EQ(err, "");
    return *m_engine;
}

void SceneTest::frames(int n) {
    for (int i = 0; i < n; ++i) m_engine->runFrame(1.0f / 60.0f);
}

// Rounds to the nearest frame: 0.33 s is 19.8 frames, so 20 run; below 1/120 s none do.
void SceneTest::step(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

platform::Object& SceneTest::object(const std::string& path) { return objectAt(*m_engine->scene(), path); }

}  // namespace testkit

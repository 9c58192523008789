// The driving scene's set-up on the real scenes: the chosen car is the one driven and watched by the fall check,
// a fall below -5 m (and not at -5 m exactly) reloads the scene, and the stored quality and the frame-rate target
// are applied.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/registerGame.hpp"
#include "driving/TeleportReset.hpp"
#include "garage/CarSelect.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace fs = std::filesystem;

namespace {

// Holds one runtime per test on a data directory of its own. Starting it is left to the test, not
// SetUp(), so that a test can first put a stored value in that directory.
class SceneSetup : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerGame();
        platform::log().setEcho(false);
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so TearDown() must empty it for the next.
        m_dir = (fs::temp_directory_path() / ("dg-setup-" + std::to_string(::getpid()))).string();
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The runtime goes first, while the statics and the data directory it was started with
        // still exist.
        m_rt.reset();
        platform::Registry::instance().resetStatics();
        fs::remove_all(m_dir);
        platform::log().setEcho(true);
    }
    void start() {
        platform::RuntimeOptions o;
        o.rootDir = DG_SOURCE_ROOT;
        o.dataDir = m_dir;
        m_rt = std::make_unique<platform::Runtime>(o);
        ASSERT_EQ(m_rt->start(), "");
    }
    // The click is queued and handled within the one frame run here, so the button must live until
    // then. A click may change the scene: look objects up again afterwards.
    void press(const std::string& path) {
        auto* b = m_rt->engine().scene()->findByPath(path)->getComponent<platform::Button>();
        m_rt->ui().queue([b] { b->click(); });
        m_rt->frame();
    }
    void toRoads() {
        press("/Canvas/UiEdit/PlayButton");
        press("/Canvas/NormalButton");
        ASSERT_EQ(m_rt->engine().scene()->name(), "roads");
    }
    // Looked up on every call, because a load replaces the scene; a reference kept across one
    // would be stale.
    platform::Scene& scene() { return *m_rt->engine().scene(); }
    // Needs a scene with at least one TeleportReset, so call it only after toRoads().
    game::TeleportReset& reset() { return *scene().componentsOfType<game::TeleportReset>().front(); }

    std::string m_dir;
    std::unique_ptr<platform::Runtime> m_rt;
};

TEST_F(SceneSetup, TheNivaChosenIsDrivenAndWatchedByTheFallCheck) {
    start();
    game::CarSelect::currentCar = 1;  // as the carousel leaves it on the Niva
    toRoads();
    EXPECT_FALSE(scene().findByPath("/|||||==Arabalar==|||")->activeSelf());
    EXPECT_TRUE(scene().findByPath("/Niva")->activeSelf());
    EXPECT_EQ(reset().Player, scene().findByPath("/Niva/Araba"));
}

TEST_F(SceneSetup, ACarIndexThatIsNoCarLeavesBothCars) {
    start();
    // 5 matches neither car. Index 1 switches the other car's root off, whereas here both roots
    // must stay active.
    game::CarSelect::currentCar = 5;
    toRoads();
    EXPECT_TRUE(scene().findByPath("/|||||==Arabalar==|||")->activeSelf());
    EXPECT_TRUE(scene().findByPath("/Niva")->activeSelf());
}

TEST_F(SceneSetup, AFallBelowMinusFiveReloadsTheScene) {
    start();
    toRoads();
    scene().root().addChild("Marker");  // only the scene as loaded now holds it
    platform::Object* body = reset().Player;
    ASSERT_NE(body, nullptr);
    body->transform().setPosition({0, -5.0f, 0});
    m_rt->frame(platform::Time::kPhysicsStepSeconds);  // exactly one step: at -5 m nothing happens
    EXPECT_NE(scene().findByPath("/Marker"), nullptr);
    body->transform().setPosition({0, -5.01f, 0});
    m_rt->frame(platform::Time::kPhysicsStepSeconds);
    ASSERT_EQ(scene().findByPath("/Marker"), nullptr) << "the scene was loaded anew";
    EXPECT_EQ(scene().name(), "roads");
    // Asks reset() for the player again, since body pointed into the scene that was replaced.
    EXPECT_GT(reset().Player->transform().position().y, 0.0f) << "the car is back at its place";
}

TEST_F(SceneSetup, StoredQualityAndTheFrameRateTargetApply) {
    {
        // The inner block drops this handle on the store before start() runs on the same
        // directory.
        auto s = platform::Store::open((fs::path(m_dir) / "progress.db").string());
        s->setInt("Quality", 2);
        ASSERT_TRUE(s->save());
    }
    start();
    toRoads();
    const platform::GraphicsSettings& g = m_rt->engine().graphics();
    EXPECT_EQ(g.qualityLevel, 2);
    // The test stores only Quality, so this value and the frame rate below do not come from the
    // store.
    EXPECT_EQ(g.vSyncCount, 0);
    EXPECT_EQ(g.targetFrameRate, 60);
}

}  // namespace

// The skid check on the real driving scene: a hard turn with the brake held at speed slides the Vaz's wheels; each wheel sounds at most once per 1/8 s (whole physics steps) and every sound pays the drive
// mode's reward, stored at once.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/registerGame.hpp"
#include "driving/CarControl.hpp"
#include "driving/drift.hpp"
#include "driving/skidsound.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/DriftSelect.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/support/SceneTest.hpp"

namespace fs = std::filesystem;

namespace {

struct ModeCase {
    float mode;
    int reward;  // coins per skid sound
    const char* name;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SkidReward : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        game::registerGame();
        platform::log().setEcho(false);
        platform::input().reset();
        m_dir = (fs::temp_directory_path() / ("dg-skid-" + std::to_string(::getpid()))).string();
        fs::create_directories(m_dir);
        platform::RuntimeOptions o;
        o.rootDir = DG_SOURCE_ROOT;
        o.dataDir = m_dir;
        m_rt = std::make_unique<platform::Runtime>(o);
        ASSERT_EQ(m_rt->start(), "");
        press("/Canvas/UiEdit/PlayButton");
        press("/Canvas/NormalButton");
        ASSERT_EQ(m_rt->engine().scene()->name(), "roads");
    }
    void TearDown() override {
        m_rt.reset();
        platform::input().reset();
        platform::Registry::instance().resetStatics();
        fs::remove_all(m_dir);
        platform::log().setEcho(true);
    }
    void press(const std::string& path) {
        auto* b = m_rt->engine().scene()->findByPath(path)->getComponent<platform::Button>();
        m_rt->ui().queue([b] { b->click(); });
        m_rt->frame();
    }
    platform::Object& obj(const std::string& path) { return *m_rt->engine().scene()->findByPath(path); }

    std::string m_dir;
    std::unique_ptr<platform::Runtime> m_rt;
};

TEST_P(SkidReward, EverySkidSoundPaysTheModesRewardAtMostOncePerEighthSecondPerWheel) {
    // Normal handling for the drive; the mode the skid check reads is the case's.
    game::DriftSelect::drifting = GetParam().mode;
    const std::string car = "/|||||==Arabalar==|||/Araba/";
    const std::array<const char*, 4> wheels{"FL", "FR", "RL", "RR"};
    std::array<game::skidsound*, 4> skid{};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        skid[i] = obj(car + wheels[i]).getComponent<game::skidsound>();
        ASSERT_NE(skid[i], nullptr) << wheels[i];
        ASSERT_NE(skid[i]->skiddata, nullptr) << wheels[i];
    }
    auto plays = [&] {
        std::uint64_t n = 0;
        for (game::skidsound* s : skid) n += s->skiddata->plays();
        return n;
    };

    platform::input().setOverride("Vertical", -1.0f);
    for (int i = 0; i < 180; ++i) m_rt->frame();  // 3 s straight back at the reverse limiter: no slide
    EXPECT_GT(obj("/|||||==Arabalar==|||/Araba").getComponent<game::CarControl>()->speed, 20.0f);
    platform::input().setOverride("Vertical", 1.0f);
    for (int i = 0; i < 420; ++i) m_rt->frame();  // braked by the engine, then straight ahead: fast, no slide
    EXPECT_GT(obj("/|||||==Arabalar==|||/Araba").getComponent<game::CarControl>()->speed, 40.0f);
    EXPECT_EQ(plays(), 0u);
    EXPECT_EQ(game::PlayerPrefsManager::money, 0);

    platform::input().setOverride("Horizontal", 1.0f);
    obj("/brake").getComponent<game::drift>()->brake();
    std::array<std::uint64_t, 4> lastStep{};
    std::array<std::uint64_t, 4> lastPlays{};
    std::uint64_t minGap = ~0ull;
    for (int i = 0; i < 150; ++i) {
        m_rt->frame();
        const std::uint64_t stepNow = platform::time().physicsStepCount;
        for (std::size_t w = 0; w < skid.size(); ++w) {
            const std::uint64_t p = skid[w]->skiddata->plays();
            if (p == lastPlays[w]) continue;
            EXPECT_EQ(p, lastPlays[w] + 1) << "two sounds of one wheel in one frame";
            if (lastPlays[w] != 0) minGap = std::min(minGap, stepNow - lastStep[w]);
            lastPlays[w] = p;
            lastStep[w] = stepNow;
            EXPECT_GE(skid[w]->currentFriction, skid[w]->skidAt);
        }
    }
    const std::uint64_t n = plays();
    std::printf("[ %s ] %llu skid sounds, %d coins, closest sounds of one wheel %llu steps apart\n", GetParam().name,
                static_cast<unsigned long long>(n), game::PlayerPrefsManager::money,
                static_cast<unsigned long long>(minGap));
    EXPECT_GT(n, 0u) << "the slide must sound";
    EXPECT_EQ(game::PlayerPrefsManager::money, GetParam().reward * static_cast<int>(n));
    ASSERT_NE(minGap, ~0ull) << "a wheel slides long enough to sound twice";
    EXPECT_GE(minGap, 7u) << "1/8 s rounds up to 7 steps of 0.02 s";
    // Written through: the store holds the same coins (none written when nothing is paid).
    const platform::Store& store = platform::store();
    if (GetParam().reward > 0) EXPECT_EQ(store.getInt("Money", -1), game::PlayerPrefsManager::money);
    else EXPECT_FALSE(store.hasKey("Money"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SkidReward,
                         ::testing::Values(ModeCase{1.0f, 10, "Drift"}, ModeCase{2.0f, 30, "Normal"},
                                           ModeCase{3.0f, 30, "TwoWheel"}, ModeCase{0.0f, 0, "NoMode"}),
                         [](const auto& p) { return std::string(p.param.name); });

// One wheel's check on a small scene (FL carries the skid sound): a body on four wheels without sideways grip, pushed sideways at a set
// speed every frame, so that each wheel reads the slip angle atan(v / 1 m/s) (standing still, the forward speed
// counts as 1 m/s).
class SkidCheck : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerGame();
        platform::log().setEcho(false);
        m_store = platform::Store::open("");  // in memory
        platform::setCurrentStore(m_store.get());
        m_dir = testkit::scratchDir("dg-skidcheck");
        fs::create_directories(fs::path(m_dir) / "prefabs");
        std::ofstream(fs::path(m_dir) / "materials.yaml") << "materials:\n  grey: { color: [0.5, 0.5, 0.5, 1] }\n";
        std::ofstream(fs::path(m_dir) / "slide.yaml") << R"(scene: slide
objects:
  - { name: Ground, transform: { position: [0, -0.5, 0] }, components: [{ type: BoxCollider, size: [400, 1, 400] }] }
  - name: Body
    transform: { position: [0, 0.5, 0] }
    components: [{ type: RigidBody, mass: 400 }]
    children:
      - &w { name: FL, transform: { position: [-0.7, 0, 1.2] }, components: [&wheel { type: WheelCollider,
          radius: 0.3, suspensionDistance: 0.2, suspensionSpring: { spring: 20000, damper: 2000, targetPosition: 0.5 },
          sidewaysFriction: { extremumSlip: 0.2, extremumValue: 1, asymptoteSlip: 0.5, asymptoteValue: 0.75,
          stiffness: 0 } }, { type: AudioSource, clip: skid, playOnAwake: false }, { type: skidsound }] }
      - { name: FR, transform: { position: [0.7, 0, 1.2] }, components: [*wheel] }
      - { name: RL, transform: { position: [-0.7, 0, -1.2] }, components: [*wheel] }
      - { name: RR, transform: { position: [0.7, 0, -1.2] }, components: [*wheel] }
)";
        m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{m_dir, {"slide"}, 1});
        m_engine->addSystem(&m_physics);
        ASSERT_EQ(platform::loadClips(m_engine->assets(), DG_SOURCE_ROOT "/scenes/clips.yaml", DG_SOURCE_ROOT), "");
        ASSERT_EQ(m_engine->start(), "");
        for (int i = 0; i < 60; ++i) step(0.0f);  // settle on the springs
        ASSERT_TRUE(wheel().isGrounded());
    }
    void TearDown() override {
        m_engine.reset();
        platform::setCurrentStore(nullptr);
        platform::Registry::instance().resetStatics();
        fs::remove_all(m_dir);
        platform::log().setEcho(true);
    }
    /// One physics step with the body sliding sideways at `v` m/s.
    void step(float v) {
        body().setVelocity({v, 0, 0});
        m_engine->runFrame(platform::Time::kPhysicsStepSeconds);
    }
    platform::RigidBody& body() { return *m_engine->scene()->findByPath("/Body")->getComponent<platform::RigidBody>(); }
    platform::WheelCollider& wheel() {
        return *m_engine->scene()->findByPath("/Body/FL")->getComponent<platform::WheelCollider>();
    }
    game::skidsound& skid() { return *m_engine->scene()->findByPath("/Body/FL")->getComponent<game::skidsound>(); }

    std::string m_dir;
    std::unique_ptr<platform::Store> m_store;
    platform::PhysicsSystem m_physics;  // before the engine: the engine unloads through it
    std::unique_ptr<platform::Engine> m_engine;
};

TEST_F(SkidCheck, ASlipAtTheThresholdWithTheWaitRunOutPaysEitherWay) {
    game::DriftSelect::drifting = 2.0f;
    struct Case {
        float v;  // sideways speed, m/s
        bool pays;
    };
    const Case cases[] = {
        {0.7f, true},   // right
        {-0.7f, true},  // left: the magnitude counts
        {0.2f, false},  // a small slip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        skid().skidAt = 1e6f;
        step(c.v);
        step(c.v);
        const float reading = skid().currentFriction;
        ASSERT_GT(reading, 0.0f);
        // The threshold at exactly this reading (the 0.6 of the scene) and the wait at exactly 0.
        skid().skidAt = c.pays ? reading : reading + 0.01f;
        skid().soundWait = 0.0f;
        const int before = game::PlayerPrefsManager::money;
        const std::uint64_t plays = skid().skiddata->plays();
        step(c.v);
        EXPECT_FLOAT_EQ(skid().currentFriction, reading);
        EXPECT_EQ(game::PlayerPrefsManager::money - before, c.pays ? 30 : 0);
        EXPECT_EQ(skid().skiddata->plays() - plays, c.pays ? 1u : 0u);
        // After a sound the wait restarts at 1 and falls by 0.02 s x 8 in the same step.
        EXPECT_NEAR(skid().soundWait, c.pays ? 1.0f - 0.16f : -0.16f, 1e-6f);
    }
}

TEST_F(SkidCheck, AWaitAboveZeroHoldsTheSoundAndAWheelOffTheGroundReadsNothing) {
    game::DriftSelect::drifting = 1.0f;
    skid().skidAt = 0.6f;
    skid().soundWait = 0.001f;
    const std::uint64_t plays = skid().skiddata->plays();
    step(1.0f);  // slip atan(1) = 0.785
    step(1.0f);
    EXPECT_GT(skid().currentFriction, 0.6f);
    EXPECT_EQ(skid().skiddata->plays() - plays, 1u) << "held one step, then sounded";
    EXPECT_EQ(game::PlayerPrefsManager::money, 10);
    body().object().transform().setPosition({0, 5, 0});  // lifted clear of the ground
    step(1.0f);                                          // the contact of the step before the lift is read once more
    skid().soundWait = 0.0f;
    const std::uint64_t inAir = skid().skiddata->plays();
    step(1.0f);
    EXPECT_FALSE(wheel().isGrounded());
    EXPECT_EQ(skid().currentFriction, 0.0f);
    EXPECT_EQ(skid().skiddata->plays(), inAir);
}

}  // namespace

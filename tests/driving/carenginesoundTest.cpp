// The engine sound on a small scene: a car "Araba" whose speed the test sets (no rigid body, so the controller
// leaves it alone) with the engine sound on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driving/CarControl.hpp"
#include "driving/carenginesound.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

class carenginesoundTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene("dash", R"(scene: dash
objects:
  - name: Araba
    active: false
    components:
      - { type: CarControl }
      - { type: AudioSource, playOnAwake: false, loop: true }
      - { type: carenginesound, speedcontrolmin: 0.5, speedcontrolmax: 2.5 }
)");
        start({"dash"});
        // The engine clip is set before the car first runs (it becomes active now).
        std::string error;
        m_clip = platform::AudioClip::load("engine", DG_SOURCE_ROOT "/assets/engine_loop.wav", error);
        ASSERT_NE(m_clip, nullptr) << error;
        object("/Araba").getComponent<game::carenginesound>()->work = m_clip.get();
        object("/Araba").setActive(true);
        frames(1);
    }
    void TearDown() override {
        SceneTest::TearDown();
        m_clip.reset();
    }
    game::CarControl& car() { return *object("/Araba").getComponent<game::CarControl>(); }
    platform::AudioSource& source() { return *object("/Araba").getComponent<platform::AudioSource>(); }

    std::unique_ptr<platform::AudioClip> m_clip;
};

TEST_F(carenginesoundTest, EngineSoundPlaysItsClipAndThePitchFollowsTheSpeedWithinItsBounds) {
    EXPECT_EQ(source().clip, m_clip.get());
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().plays(), 1u);
    struct Case {
        float kmh, pitch, sourcePitch;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.5f},   // at rest: the lower bound
        {80.0f, 0.8f, 0.8f},  // in between: km/h / 100
        {150.0f, 1.5f, 1.5f},
        {300.0f, 3.0f, 2.5f},  // the upper bound
    };
    for (const Case& c : cases) {
        car().speed = c.kmh;
        frames(2);
        const auto& e = *object("/Araba").getComponent<game::carenginesound>();
        EXPECT_FLOAT_EQ(e.speed, c.kmh);
        EXPECT_FLOAT_EQ(e.pitch, c.pitch);
        EXPECT_FLOAT_EQ(source().pitch, c.sourcePitch);
    }
    EXPECT_EQ(source().plays(), 1u);  // started once, not per step
}

}  // namespace

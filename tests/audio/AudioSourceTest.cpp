/*
 * Tests how an AudioSource behaves when an engine runs it, without a sound device. Each test
 * writes a scene file, loads the clips, starts the engine and then steps it by a fixed frame time,
 * so playback positions can be worked out exactly. Results are read from the source's own state
 * (playing, position, play and stop counts) and from the log.
 */
#include "platform/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "tests/audio/AudioTestSupport.hpp"

using namespace platform;
using testing_audio::TempDir;
using testing_audio::tone;

namespace {

// Fixed step of all tests, so 60 frames are one second of game time.
constexpr float kFrame = 1.0f / 60.0f;

/// A headless engine with the null audio backend and a scene of sources; clips "long" (1 s) and "short" (0.1 s).
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudio();
        dir.write("scenes/materials.yaml", "materials: { grey: { color: [0.5, 0.5, 0.5, 1] } }\n");
        dir.writeBytes("assets/long.wav", encodeWav(tone(1.0)));
        dir.writeBytes("assets/short.wav", encodeWav(tone(0.1)));
        dir.write("scenes/clips.yaml", "clips: { long: assets/long.wav, short: assets/short.wav }\n");
    }

    /// Starts a scene holding `objects` (YAML list items of the scene file).
    void start(const std::string& objects) {
        dir.write("scenes/s.yaml", "scene: s\nobjects:\n" + objects);
        engine = std::make_unique<Engine>(EngineOptions{dir.file("scenes"), {"s"}, 1});
        engine->addSystem(&audio);
        // Clips must be in the store before the engine starts, because starting resolves names
        // such as `clip: long` and fails on an unknown one.
        ASSERT_EQ(loadClips(engine->assets(), dir.file("scenes/clips.yaml"), dir.path().string()), "");
        ASSERT_EQ(engine->start(), "");
    }
    // Finds a top-level object by its path, "/Engine" for "Engine", and returns its source by
    // reference; the reference belongs to the current scene.
    AudioSource& source(const char* name) {
        Object* o = engine->scene()->findByPath(std::string("/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<AudioSource>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }

    TempDir dir;
    // Declared before `engine`, which is given its address, so it is destroyed after the engine.
    AudioSystem audio{AudioSystem::Backend::Null};
    std::unique_ptr<Engine> engine;
};

// Three situations in one scene: a loop that starts by itself, a one-shot that waits for play(),
// and a source with no clip.
const char* kSources = R"(
  - name: Engine
    components:
      - { type: AudioSource, clip: long, loop: true, pitch: 0.8, volume: 0.5, spatial: true }
  - name: Skid
    components:
      - { type: AudioSource, clip: short, playOnAwake: false }
  - name: Silent
    components:
      - { type: AudioSource }
)";

}  // namespace

TEST_F(AudioSourceTest, SceneFieldsAndPlayOnAwake) {
    start(kSources);
    AudioSource& e = source("Engine");
    EXPECT_EQ(e.clip, engine->assets().find<AudioClip>("long"));
    EXPECT_TRUE(e.loop);
    EXPECT_FLOAT_EQ(e.pitch, 0.8f);
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_TRUE(e.spatial);
    EXPECT_TRUE(e.isPlaying()) << "playOnAwake starts it with the scene";
    // The automatic start counts as a play, which the later tests include in their totals.
    EXPECT_EQ(e.plays(), 1u);
    EXPECT_FALSE(source("Skid").isPlaying());
    EXPECT_EQ(source("Skid").plays(), 0u);
}

TEST_F(AudioSourceTest, PlayCountsAndRestartsFromTheBeginning) {
    start(kSources);
    AudioSource& skid = source("Skid");
    skid.play();
    frames(3);
    // Three frames at the default pitch advance the clip by 3/60 = 0.05 s, still inside its 0.1 s.
    EXPECT_NEAR(skid.timeSeconds(), 3 * kFrame, 1e-6);
    skid.play();  // a second skid while the first still sounds
    EXPECT_EQ(skid.plays(), 2u);
    EXPECT_TRUE(skid.isPlaying());
    EXPECT_EQ(skid.timeSeconds(), 0.0);
}

TEST_F(AudioSourceTest, AOneShotStopsAtItsEndAndPitchSetsTheRate) {
    start(kSources);
    AudioSource& skid = source("Skid");
    struct Case {
        float pitch;
        int framesStillPlaying;  // 0.1 s of clip at this rate, in 1/60 s frames
    };
    // At pitch 1 the clip lasts 0.1 * 60 = 6 frames, at pitch 2 it lasts 3 and at pitch 0.5 it
    // lasts 12. Each row names one frame less, and the single frame after that must end it.
    const Case cases[] = {{1.0f, 5}, {2.0f, 2}, {0.5f, 11}};
    for (const Case& c : cases) {
        skid.pitch = c.pitch;
        skid.play();
        frames(c.framesStillPlaying);
        EXPECT_TRUE(skid.isPlaying()) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(skid.pitch, c.pitch) << "the source keeps the pitch it was given";
        frames(1);
        EXPECT_FALSE(skid.isPlaying()) << "pitch " << c.pitch;
    }
    // One play per row; running to the end does not add to the count.
    EXPECT_EQ(skid.plays(), 3u);
}

TEST_F(AudioSourceTest, ALoopGoesRoundAndPitchZeroHoldsIt) {
    start(kSources);
    AudioSource& e = source("Engine");  // 1 s clip at pitch 0.8
    frames(90);                         // 1.5 s of game time = 1.2 s of clip
    EXPECT_TRUE(e.isPlaying());
    // The position wraps by the clip's length: 1.5 * 0.8 = 1.2 s, minus 1 s, leaves 0.2 s.
    EXPECT_NEAR(e.timeSeconds(), 0.2, 1e-4);
    e.pitch = 0.0f;  // the engine sound at a standstill with a lower bound of 0
    frames(30);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_NEAR(e.timeSeconds(), 0.2, 1e-4);
    // Going round the loop is not a new play.
    EXPECT_EQ(e.plays(), 1u);
}

TEST_F(AudioSourceTest, StopAndDeactivationSilenceAndReactivationPlaysOnAwakeAgain) {
    start(kSources);
    AudioSource& e = source("Engine");
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.stops(), 1u);
    e.stop();
    EXPECT_EQ(e.stops(), 1u) << "stopping a stopped source changes nothing";
    e.play();
    Object& o = e.object();
    o.setActive(false);
    // Checked before any frame runs: deactivation takes effect at once, not at the next update.
    EXPECT_FALSE(e.isPlaying());
    frames(2);
    EXPECT_FALSE(e.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(e.isPlaying());
    // The automatic start, the explicit play() and the reactivation make three.
    EXPECT_EQ(e.plays(), 3u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileInactiveLogsOnceAndDoesNothing) {
    start(kSources);
    // The log is shared by the whole process, so the test compares against its count at this point
    // instead of expecting it to be empty.
    const std::size_t before = log().written();
    AudioSource& silent = source("Silent");
    silent.play();
    silent.play();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(silent.plays(), 0u);
    // Two failed calls, one line: a source that is asked to play every frame must not flood the
    // log.
    ASSERT_EQ(log().written(), before + 1);
    EXPECT_EQ(log().lines().back().category, "audio");
    EXPECT_NE(log().lines().back().text.find("/Silent: cannot play without a clip"), std::string::npos);

    AudioSource& skid = source("Skid");
    skid.object().setActive(false);
    skid.play();
    EXPECT_FALSE(skid.isPlaying());
    EXPECT_NE(log().lines().back().text.find("/Skid: cannot play on an inactive object"), std::string::npos);
}

TEST_F(AudioSourceTest, AnUnknownClipStopsTheStartWithItsName) {
    // Builds its own engine instead of calling start(), which asserts that the engine comes up.
    dir.write("scenes/s.yaml",
              "scene: s\nobjects:\n  - name: A\n    components:\n      - { type: AudioSource, clip: nope }\n");
    Engine e({dir.file("scenes"), {"s"}, 1});
    const std::string err = e.start();
    EXPECT_NE(err.find("AudioSource.clip: no asset named \"nope\""), std::string::npos) << err;
    // The source entry is the fifth line of the text written above, so the error points at the
    // component itself.
    EXPECT_NE(err.find("s.yaml:5:"), std::string::npos) << err;
}

#include "platform/audio/AudioSystem.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Scene.hpp"
#include "tests/audio/AudioTestSupport.hpp"

using namespace platform;

namespace {

/// No sound driver that can open: the machine without a sound card. OpenAL reads this once per process, before
/// any test runs.
const bool kNoDriver = [] { return ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0; }();

/// A scene built in code with one looping source.
struct LoopScene {
    LoopScene() {
        clip.setData(testing_audio::tone(0.5));
        Object& o = scene.root().addChild("Engine");
        src = &o.addComponent<AudioSource>();
        src->clip = &clip;
        src->loop = true;
    }
    AudioClip clip{"engine"};
    Scene scene{"s", 0};
    AudioSource* src = nullptr;
};

}  // namespace

TEST(AudioSystemTest, WithoutASoundDeviceItIsMutedAndSourcesStillRun) {
    ASSERT_TRUE(kNoDriver);
    for (const auto wanted : {AudioSystem::Backend::Device, AudioSystem::Backend::Null}) {
        AudioSystem audio(wanted);
        EXPECT_EQ(audio.backend(), AudioSystem::Backend::Null);
        EXPECT_EQ(audio.status().rfind("muted: ", 0), 0u) << audio.status();
        LoopScene s;
        s.src->pitch = 2.0f;
        s.src->play();
        for (int i = 0; i < 20; ++i) audio.update(s.scene, 0.02f);  // 0.4 s at twice the rate: 0.8 s of a 0.5 s loop
        EXPECT_TRUE(s.src->isPlaying());
        EXPECT_NEAR(s.src->timeSeconds(), 0.3, 1e-4);
        s.src->stop();
        audio.update(s.scene, 0.02f);
        EXPECT_FALSE(s.src->isPlaying());
    }
}

TEST(AudioSystemTest, NoDeviceIsNamedInTheStatus) {
    AudioSystem audio(AudioSystem::Backend::Device);
    EXPECT_NE(audio.status().find("no sound device"), std::string::npos) << audio.status();
}

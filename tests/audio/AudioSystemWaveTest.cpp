#include "platform/audio/AudioSystem.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Scene.hpp"
#include "tests/audio/AudioTestSupport.hpp"

using namespace platform;

namespace {

/// OpenAL's wave-file driver stands in for a sound card and records what it mixes. It reads its driver and
/// config once per process, so they are set before any test runs.
testing_audio::TempDir& dir() {
    static testing_audio::TempDir d;
    return d;
}
const bool kWaveDriver = [] {
    dir().write("alsoft.conf", "[general]\nsample-type = int16\nchannels = stereo\nfrequency = 22050\n[wave]\nfile = " +
                                   dir().file("out.wav") + "\n");
    return ::setenv("ALSOFT_CONF", dir().file("alsoft.conf").c_str(), 1) == 0 &&
           ::setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
}();

}  // namespace

// The device path end to end: a played clip reaches the device's output.
TEST(AudioSystemWaveTest, APlayedClipIsHeardOnTheDevice) {
    ASSERT_TRUE(kWaveDriver);
    AudioClip clip("tone");
    clip.setData(testing_audio::tone(0.3, 440.0));
    {
        AudioSystem audio(AudioSystem::Backend::Device);
        ASSERT_EQ(audio.backend(), AudioSystem::Backend::Device) << audio.status();
        Scene scene("s", 0);
        auto& src = scene.root().addChild("Beep").addComponent<AudioSource>();
        src.clip = &clip;
        src.play();
        // The driver mixes in real time: give it the clip's length and a margin.
        for (int i = 0; i < 30; ++i) {
            audio.update(scene, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(src.isPlaying());
    }  // closing the device finishes the file
    std::ifstream in(dir().file("out.wav"), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavData out;
    std::string err;
    ASSERT_TRUE(decodeWav(bytes, out, err)) << err;
    int peak = 0;
    for (std::int16_t s : out.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 4000) << "the tone (peak 16000) should be in the recording";
    EXPECT_GT(out.durationSeconds(), 0.3);
}

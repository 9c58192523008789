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

/// Plays a 0.3 s tone through the device at the given master volume; the loudest sample of the recording.
int recordedPeak(float masterVolume) {
    AudioClip clip("tone");
    clip.setData(testing_audio::tone(0.3, 440.0));
    {
        AudioSystem audio(AudioSystem::Backend::Device);
        if (audio.backend() != AudioSystem::Backend::Device) return -1;
        audio.setMasterVolume(masterVolume);
        Scene scene("s", 0);
        auto& src = scene.root().addChild("Beep").addComponent<AudioSource>();
        src.clip = &clip;
        src.play();
        // The driver mixes in real time: give it the clip's length and a margin.
        for (int i = 0; i < 30; ++i) {
            audio.update(scene, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }  // closing the device finishes the file
    std::ifstream in(dir().file("out.wav"), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavData out;
    std::string err;
    if (!decodeWav(bytes, out, err)) return -1;
    int peak = 0;
    for (std::int16_t s : out.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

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

// The master volume scales what every source sends to the device; zero (muted) sends silence.
TEST(AudioSystemWaveTest, TheMasterVolumeScalesWhatIsHeard) {
    ASSERT_TRUE(kWaveDriver);
    const int full = recordedPeak(1.0f);
    ASSERT_GT(full, 4000);
    struct Case {
        float gain;
        double lo, hi;  ///< The peak as a share of the full volume's.
    } cases[] = {{0.5f, 0.42, 0.58}, {0.25f, 0.2, 0.3}, {0.0f, 0.0, 0.002}};
    for (const Case& c : cases) {
        const double share = static_cast<double>(recordedPeak(c.gain)) / full;
        EXPECT_GE(share, c.lo) << "master volume " << c.gain;
        EXPECT_LE(share, c.hi) << "master volume " << c.gain;
    }
}

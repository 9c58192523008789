/*
 * Tests sound loading in three layers: WAV bytes to samples, a YAML clips file to named clips, and
 * the sound files that ship with the game. The WAV tests describe a file as a WavLayout, turn it
 * into bytes with build() and pass those to decodeWav, so that every malformed case is a valid
 * file with a single property changed. The clips-file tests write real files into a temporary
 * directory and load them into an Assets store. Failure cases check the error text as well as the
 * result, and that nothing was half written.
 */
#include "platform/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.hpp"
#include "tests/audio/AudioTestSupport.hpp"

using namespace platform;
using testing_audio::TempDir;
using testing_audio::tone;

namespace {

/// A WAV file put together field by field, so a test can get any one field wrong.
struct WavLayout {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    int blockAlign = -1;  ///< -1: right for channels and bits.
    // With the default 16-bit mono layout, 200 bytes are 100 silent frames of 2 bytes each.
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(200, 0);
    long declaredData = -1;  ///< -1: the real size.
    bool fmtChunk = true;
    bool dataBeforeFmt = false;
    bool oddChunkBeforeData = false;  ///< An odd-sized LIST chunk (padded) before the data.
    std::string riff = "RIFF";
};

// Writes the lowest byte first, as WAV requires, whatever the host's byte order: 22050 (0x5622)
// becomes 22 56 00 00.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
// Copies exactly four characters without the terminator, so `t` must have at least four.
void tag(std::vector<std::uint8_t>& v, const char* t) { v.insert(v.end(), t, t + 4); }

// The fmt and data chunks are built in separate buffers first, so the layout can swap their order
// or drop fmt without touching their contents.
std::vector<std::uint8_t> build(const WavLayout& s) {
    std::vector<std::uint8_t> fmt, data, v;
    tag(fmt, "fmt ");
    put32(fmt, 16);
    put16(fmt, s.format);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    // Multiplies before dividing, giving 2 for 16-bit mono and 3 for 24-bit mono. A test that
    // overrides it also changes the byte rate below, which is derived from the same value.
    const int align = s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8;
    put32(fmt, s.rate * static_cast<std::uint32_t>(align));
    put16(fmt, static_cast<std::uint16_t>(align));
    put16(fmt, s.bits);
    tag(data, "data");
    // Only the size field follows declaredData; the bytes appended next are the real ones.
    // Declaring 400 over 200 bytes therefore yields a file that ends too early.
    put32(data, static_cast<std::uint32_t>(s.declaredData >= 0 ? s.declaredData : static_cast<long>(s.data.size())));
    data.insert(data.end(), s.data.begin(), s.data.end());
    v.insert(v.end(), s.riff.begin(), s.riff.end());
    put32(v, 0);  // RIFF size: readers do not need it
    tag(v, "WAVE");
    if (s.dataBeforeFmt) v.insert(v.end(), data.begin(), data.end());
    if (s.fmtChunk) v.insert(v.end(), fmt.begin(), fmt.end());
    if (s.oddChunkBeforeData) {
        tag(v, "LIST");
        // The size field says 3 although four bytes follow, because RIFF pads chunks to an even
        // length without counting the pad. A reader that skips only 3 bytes would look for the
        // next chunk tag one byte too soon.
        put32(v, 3);
        v.insert(v.end(), {'a', 'b', 'c', 0});  // 3 bytes + pad
    }
    if (!s.dataBeforeFmt) v.insert(v.end(), data.begin(), data.end());
    return v;
}

}  // namespace

TEST(WavTest, EncodeThenDecodeGivesTheSameSamples) {
    WavData in = tone(0.05);
    // The two ends of the 16-bit range, which the half-scale tone never reaches, must survive the
    // round trip unchanged.
    in.samples[3] = -32768;
    in.samples[4] = 32767;
    WavData out;
    std::string err;
    ASSERT_TRUE(decodeWav(encodeWav(in), out, err)) << err;
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_EQ(out.channels, 1);
    EXPECT_EQ(out.samples, in.samples);
}

/// Little-endian bytes of the values, `width` bytes each.
std::vector<std::uint8_t> pcm(std::initializer_list<std::int64_t> values, int width) {
    std::vector<std::uint8_t> v;
    // The unsigned cast keeps the two's complement bits, so the low bytes of a negative value come
    // out right: -0x800000 at width 3 gives 00 00 80.
    for (std::int64_t x : values)
        for (int i = 0; i < width; ++i)
            v.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(x) >> (8 * i)));
    return v;
}
std::vector<std::uint8_t> floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> v;
    for (float f : values) {
        std::uint32_t x;
        // Copies the bit pattern instead of converting the number; -1.0f is 0xBF800000 and is
        // stored as 00 00 80 BF.
        std::memcpy(&x, &f, 4);
        put32(v, x);
    }
    return v;
}

TEST(WavTest, ReadsWhatTheLoaderReadsAsSixteenBitMonoOrStereo) {
    struct Case {
        const char* what;
        WavLayout layout;
        int channels;
        // An empty list skips the exact comparison and selects the looser mix-down checks at the
        // end of the loop.
        std::vector<std::int16_t> samples;  ///< Expected, to within 2 (the conversion rounds).
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change, int channels, std::vector<std::int16_t> samples) {
        // Each case starts from a fresh valid layout, so changes never carry over from one case to
        // the next.
        WavLayout s;
        change(s);
        cases.push_back({what, s, channels, std::move(samples)});
    };
    add("8-bit stereo after a padded chunk",
        [](WavLayout& s) {
            // 8-bit WAV samples are unsigned with silence at 128, so the expected value is (x -
            // 128) * 256: 0 gives -32768, 255 gives 32512 and 129 gives 256.
            s.channels = 2, s.bits = 8, s.rate = 11025, s.data = {0, 255, 128, 129};
            s.oddChunkBeforeData = true;
        },
        2, {-32768, 32512, 0, 256});
    add("float",
        [](WavLayout& s) {
            s.format = 3, s.bits = 32, s.data = floats({-1.0f, 0.5f, 0.0f});
        },
        1, {-32767, 16384, 0});
    add("24-bit",
        [](WavLayout& s) {
            // Going from 24 to 16 bits drops the lowest byte: 0x7FFFFF becomes 0x7FFF (32767) and
            // 0x004000 becomes 0x40 (64).
            s.bits = 24, s.data = pcm({0x7FFFFF, -0x800000, 0x004000}, 3);
        },
        1, {32767, -32768, 64});
    add("four channels mixed down to two",
        [](WavLayout& s) {
            // Eight values make two frames of four channels. In the first, the left channels are
            // positive and the right ones negative, so a mix across sides would cancel out instead
            // of keeping its sign.
            s.channels = 4, s.data = pcm({8000, -8000, 8000, -8000, 0, 0, 0, 0}, 2);
        },
        2, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData out;
        std::string err;
        ASSERT_TRUE(decodeWav(build(c.layout), out, err)) << err;
        EXPECT_EQ(out.sampleRate, static_cast<int>(c.layout.rate));
        EXPECT_EQ(out.channels, c.channels);
        // Bytes divided by the source frame size: the four-channel case has 16 / (4 * 16 / 8) = 2
        // frames, and the mix-down must not change that count.
        EXPECT_EQ(out.frames(), c.layout.data.size() / (c.layout.channels * c.layout.bits / 8u));
        // The second bound keeps a too-short result from being read past its end; the frame count
        // check above reports that failure.
        for (std::size_t i = 0; i < c.samples.size() && i < out.samples.size(); ++i)
            EXPECT_NEAR(out.samples[i], c.samples[i], 2) << i;
        if (c.samples.empty()) {
            // Left and right of the first frame keep their sides; the silent frame stays silent.
            EXPECT_GT(out.samples[0], 1000);
            EXPECT_LT(out.samples[1], -1000);
            EXPECT_EQ(out.samples[2], 0);
        }
    }
}

TEST(WavTest, RejectsBadFilesWithAReason) {
    struct Case {
        const char* what;
        WavLayout layout;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change) {
        WavLayout s;
        change(s);
        cases.push_back({what, s});
    };
    add("not RIFF", [](WavLayout& s) { s.riff = "RIFX"; });
    // The header promises 400 bytes while the file holds the default 200.
    add("data cut short", [](WavLayout& s) { s.declaredData = 400; });
    add("no fmt chunk", [](WavLayout& s) { s.fmtChunk = false; });
    add("data before fmt", [](WavLayout& s) { s.dataBeforeFmt = true; });
    add("an unknown sample format", [](WavLayout& s) { s.format = 0x55; });
    add("rate 0", [](WavLayout& s) { s.rate = 0; });
    add("block align lies", [](WavLayout& s) { s.blockAlign = 3; });
    // declaredData stays at -1, so the header honestly says 201 bytes; the fault is the last byte,
    // which is half of a 2-byte frame.
    add("half a frame", [](WavLayout& s) { s.data.resize(201); });
    for (const Case& c : cases) {
        WavData out;
        // A marker value that no layout here uses, so any write to the output by a failing decode
        // shows up below.
        out.sampleRate = 1234;
        std::string err;
        EXPECT_FALSE(decodeWav(build(c.layout), out, err)) << c.what;
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(err.rfind("not a WAV file the game can read (", 0), 0u) << c.what << ": " << err;
        // Being longer than the prefix plus the closing bracket means there is some text between
        // the brackets.
        EXPECT_GT(err.size(), std::string("not a WAV file the game can read ()").size()) << "with SDL's reason";
        EXPECT_EQ(out.sampleRate, 1234) << c.what << ": a failed decode must leave the output alone";
    }
    // A file shorter than any header, and the header of a fmt chunk cut off.
    std::vector<std::uint8_t> cut = build(WavLayout{});
    // Keeps the 12-byte RIFF header, the 8-byte chunk header and 6 of the 16 fmt bytes, so the
    // file ends in the middle of the sample rate.
    cut.resize(12 + 8 + 6);
    for (const auto& bytes : {std::vector<std::uint8_t>{'R', 'I', 'F'}, cut, std::vector<std::uint8_t>{}}) {
        WavData out;
        std::string err;
        EXPECT_FALSE(decodeWav(bytes, out, err));
        EXPECT_EQ(err.rfind("not a WAV file the game can read (", 0), 0u) << err;
    }
    // A rate the loader takes but no mixer should.
    WavLayout slow;
    slow.rate = 100;
    WavData out;
    std::string err;
    EXPECT_FALSE(decodeWav(build(slow), out, err));
    // The whole message is compared because this refusal has its own wording, without the "not a
    // WAV file" prefix that rate 0 gets.
    EXPECT_EQ(err, "unsupported sample rate 100 Hz (8000 to 192000)");
}

class ClipsFileTest : public ::testing::Test {
protected:
    // Writes two good sounds before each test: half a second at the default pitch and a short one
    // at 2000 Hz.
    void SetUp() override {
        dir.writeBytes("assets/engine.wav", encodeWav(tone(0.5)));
        dir.writeBytes("assets/click.wav", encodeWav(tone(0.02, 2000)));
    }
    // Returns the loader's error text, empty on success. It rewrites the same file and loads into
    // the same `assets`, so a second call within a test acts as a reload. Sound paths are resolved
    // against the directory's root, not against scenes/ where the clips file lies.
    std::string load(const std::string& text) {
        dir.write("scenes/clips.yaml", text);
        return loadClips(assets, dir.file("scenes/clips.yaml"), dir.path().string());
    }
    TempDir dir;
    Assets assets;
};

TEST_F(ClipsFileTest, LoadsEveryClipByName) {
    ASSERT_EQ(load("clips: { engine: assets/engine.wav, click: assets/click.wav }\n"), "");
    auto* engine = assets.find<AudioClip>("engine");
    ASSERT_NE(engine, nullptr);
    EXPECT_NEAR(engine->durationSeconds(), 0.5, 1e-4);
    EXPECT_EQ(engine->sampleRate(), 22050);
    EXPECT_EQ(engine->channels(), 1);
    EXPECT_EQ(engine->file(), (dir.path() / "assets/engine.wav").string());
    ASSERT_NE(assets.find<AudioClip>("click"), nullptr);
}

TEST_F(ClipsFileTest, ABadOrMissingSoundPlaysAsSilenceWithOneLogLine) {
    dir.write("assets/text.wav", "this is no sound");
    std::vector<std::uint8_t> truncated = encodeWav(tone(0.1));
    // The header survives and still declares the full length, so this is a WAV file with missing
    // data rather than an unrecognisable one.
    truncated.resize(truncated.size() / 2);
    dir.writeBytes("assets/half.wav", truncated);
    struct Case {
        const char* file;
        const char* message;
    };
    // Each message is a fragment of the log line; the last row names a directory, which exists but
    // cannot be read as a sound.
    const Case cases[] = {
        {"assets/missing.wav", "missing.wav: cannot read the sound file (no such file)"},
        {"assets/text.wav", "text.wav: not a WAV file"},
        {"assets/half.wav", "half.wav: not a WAV file the game can read ("},
        {"assets", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new store and an emptied log for each row, so that clips and log lines of earlier rows
        // cannot satisfy or upset the checks.
        Assets fresh;
        platform::log().clear();
        dir.write("scenes/clips.yaml", std::string("clips:\n  engine: assets/engine.wav\n  skid: ") + c.file + "\n");
        // One bad sound is not a failure of the clips file: the result is empty and the good clip
        // next to it loads as usual.
        EXPECT_EQ(loadClips(fresh, dir.file("scenes/clips.yaml"), dir.path().string()), "");
        ASSERT_NE(fresh.find<AudioClip>("engine"), nullptr);
        EXPECT_NEAR(fresh.find<AudioClip>("engine")->durationSeconds(), 0.5, 1e-4);
        const AudioClip* skid = fresh.find<AudioClip>("skid");
        ASSERT_NE(skid, nullptr);
        // Without this check, a clip with no samples would pass the silence loop below without
        // testing anything.
        EXPECT_GT(skid->frames(), 0u);
        for (std::int16_t sample : skid->data().samples) ASSERT_EQ(sample, 0) << "the clip must be silent";
        std::vector<std::string> lines;
        for (const auto& line : platform::log().lines()) {
            if (line.category == "audio") lines.push_back(line.text);
        }
        ASSERT_EQ(lines.size(), 1u);
        // The position is that of the path value: skid is on the third line, and "  skid: " takes
        // 8 columns, so the value starts at column 9.
        EXPECT_NE(lines[0].find("clips.yaml:3:9: clip \"skid\": "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("silence"), std::string::npos) << lines[0];
    }
}

TEST_F(ClipsFileTest, AWrongClipsFileNamesFileLineAndReasonAndAddsNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"clips:\n  engine: [1, 2]\n", "clip \"engine\" must be the path of a WAV file"},
        {"clips: [assets/engine.wav]\n", "a clips file is a map with one key"},
        {"sounds: {}\n", "a clips file is a map with one key"},
    };
    for (const Case& c : cases) {
        const std::string err = load(c.text);
        EXPECT_NE(err.find(c.message), std::string::npos) << c.text << "\n-> " << err;
        // The store is shared by all rows, so this also shows that no earlier row left a clip
        // behind.
        EXPECT_TRUE(assets.all().empty()) << c.text;
    }
    EXPECT_NE(loadClips(assets, dir.file("scenes/none.yaml"), dir.path().string()).find("cannot read the clips file"),
              std::string::npos);
}

TEST_F(ClipsFileTest, ReloadReplacesSamplesInPlaceAndRefusesAnotherKindOfAsset) {
    ASSERT_EQ(load("clips: { engine: assets/engine.wav }\n"), "");
    AudioClip* before = assets.find<AudioClip>("engine");
    // Taken before the reload, since `before` points to the same clip afterwards and would report
    // the new number.
    const auto revision = before->revision();
    // Same path, half the length, so the duration tells whether the new samples arrived.
    dir.writeBytes("assets/engine.wav", encodeWav(tone(0.25)));
    ASSERT_EQ(load("clips: { engine: assets/engine.wav }\n"), "");
    EXPECT_EQ(assets.find<AudioClip>("engine"), before) << "references to the clip must stay valid";
    EXPECT_NEAR(before->durationSeconds(), 0.25, 1e-4);
    EXPECT_GT(before->revision(), revision);

    // Occupies the name with a material; loading a clip under it must report an error rather than
    // replace the asset.
    assets.add(std::make_unique<Material>("grey"));
    EXPECT_NE(load("clips: { grey: assets/engine.wav }\n").find("\"grey\" is already an asset of another kind"),
              std::string::npos);
}

// The clips the game ships (made by tools/soundgen): small, mono, and the loops join without a click.
TEST(GeneratedClipsTest, AreSmallMonoAndTheLoopsAreSeamless) {
    struct Case {
        const char* file;
        bool loop;
    };
    const Case cases[] = {{"engine_loop.wav", true}, {"skid.wav", true}, {"click.wav", false}, {"coin.wav", false}};
    for (const Case& c : cases) {
        std::string err;
        auto clip = AudioClip::load(c.file, std::string(DG_ASSETS_DIR) + "/" + c.file, err);
        ASSERT_NE(clip, nullptr) << err << " (regenerate with soundgen, see docs/audio.md)";
        EXPECT_EQ(clip->channels(), 1) << c.file;
        EXPECT_LE(clip->durationSeconds(), 2.0) << c.file;
        const auto& s = clip->data().samples;
        int peak = 0;
        double meanStep = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Widened to int before abs, so -32768 counts as 32768 and fails the clipping limit
            // below, just as 32767 does.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            // Sums the absolute differences between neighbouring samples; their mean is the
            // yardstick for the loop seam.
            if (i > 0) meanStep += std::abs(s[i] - s[i - 1]);
        }
        meanStep /= static_cast<double>(s.size() - 1);
        EXPECT_GT(peak, 8000) << c.file << " is nearly silent";
        EXPECT_LT(peak, 32767) << c.file << " clips";
        if (c.loop) {
            // From the last sample to the first is one ordinary step of the waveform.
            const double seam = std::abs(static_cast<int>(s.front()) - static_cast<int>(s.back()));
            // The limit leaves room for steep parts of the wave, since steps vary along it: the
            // steepest step of a pure sine is about 1.57 times its mean step.
            EXPECT_LT(seam, 3.0 * meanStep) << c.file << " jumps where it loops";
        } else {
            // A one-shot must end close to zero, here within 200 of 32767, because a sudden drop
            // from a louder sample is heard as a click.
            EXPECT_LT(std::abs(static_cast<int>(s.back())), 200) << c.file << " ends with a click";
        }
    }
}

// Synthesises the game's sound clips as 16-bit mono WAVs: `soundgen [OUTDIR]` (default "assets").
// Everything is deterministic (fixed seeds), so a rerun writes the same bytes.
//
// The loops (engine, skid) are seamless by construction: every tone has a whole number of cycles in the loop,
// every pulse or filter tail that runs past the end wraps round to the start, and noise is filtered circularly.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/Wav.hpp"

namespace {

constexpr int kRate = 22050;  // Hz: plenty for these sounds and keeps the files small.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

/// splitmix64: the same numbers on every machine and standard library.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}
    /// Uniform in [-1, 1).
    double next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    std::uint64_t m_state;
};

Buffer whiteNoise(std::size_t n, std::uint64_t seed) {
    Noise rng(seed);
    Buffer b(n);
    for (double& x : b) x = rng.next();
    return b;
}

/// An RBJ biquad run over the buffer as if it repeated for ever: a first pass settles the filter's state on the
/// buffer's own end, the second writes the output, so the result loops without a seam.
enum class Filter { LowPass, BandPass, HighPass };
void circularBiquad(Buffer& b, Filter kind, double freqHz, double q) {
    const double w = kTwoPi * freqHz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case Filter::LowPass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Filter::HighPass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Filter::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Buffer out(b.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double x = b[i];
            const double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            out[i] = y;
        }
    b = std::move(out);
}

void removeDc(Buffer& b) {
    double mean = 0;
    for (double x : b) mean += x;
    mean /= static_cast<double>(b.size());
    for (double& x : b) x -= mean;
}

/// Scales to a peak of `peakDb` dB full scale.
void normalise(Buffer& b, double peakDb) {
    double peak = 0;
    for (double x : b) peak = std::max(peak, std::abs(x));
    if (peak <= 0) return;
    const double g = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& x : b) x *= g;
}

/// Short fades at both ends of a one-shot sound, so it neither starts nor ends with a click of its own.
void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    const auto in = static_cast<std::size_t>(inSeconds * kRate);
    const auto out = static_cast<std::size_t>(outSeconds * kRate);
    for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out && i < b.size(); ++i)
        b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

/// A running four-cylinder four-stroke engine at 1800 rpm: 30 crank turns and 60 firings a second. At pitch
/// 0.5 the source plays it as 900 rpm idle, at 2.5 as 4500 rpm. Each firing is an exhaust pulse (two damped
/// resonances of the pipe and a burst of combustion noise); the four cylinders differ a little in strength and
/// timing, which gives the uneven "burble" at half and quarter orders that makes it read as an engine rather
/// than a buzz. Loop: 1 s, exactly 60 firings; pulse tails wrap round.
Buffer engineLoop() {
    constexpr double kLoopSeconds = 1.0;
    constexpr int kFirings = 60;
    const auto n = static_cast<std::size_t>(kLoopSeconds * kRate);
    Buffer b(n, 0.0);
    Noise rng(2107);
    const double cylinderGain[4] = {1.00, 0.86, 0.95, 0.80};
    const double cylinderShift[4] = {0.0, 0.0007, -0.0004, 0.0010};  // s, firing-time scatter
    const double pulseSeconds = 0.045;
    const auto pulseLen = static_cast<std::size_t>(pulseSeconds * kRate);
    for (int f = 0; f < kFirings; ++f) {
        const int cyl = f % 4;
        const double t0 = f * (kLoopSeconds / kFirings) + cylinderShift[cyl];
        const double g = cylinderGain[cyl] * (1.0 + 0.06 * rng.next());
        const auto start = static_cast<long>(std::lround(t0 * kRate));
        for (std::size_t i = 0; i < pulseLen; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double body = std::exp(-t / 0.007) * std::sin(kTwoPi * 135.0 * t) +
                                0.55 * std::exp(-t / 0.0035) * std::sin(kTwoPi * 410.0 * t + 0.6) +
                                0.20 * std::exp(-t / 0.0015) * std::sin(kTwoPi * 1250.0 * t);
            const double grit = 0.35 * std::exp(-t / 0.004) * rng.next();
            const long idx = (start + static_cast<long>(i)) % static_cast<long>(n);
            b[static_cast<std::size_t>(idx < 0 ? idx + static_cast<long>(n) : idx)] += g * (body + grit);
        }
    }
    // Mechanical hiss under the pulses, and a touch of crank-rate rumble (30 Hz: 30 whole cycles in the loop).
    Buffer hiss = whiteNoise(n, 42);
    circularBiquad(hiss, Filter::BandPass, 900.0, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] += 0.10 * hiss[i] + 0.18 * std::sin(kTwoPi * 30.0 * t);
    }
    circularBiquad(b, Filter::LowPass, 3200.0, 0.707);  // shifted up 2.5x this still stays below 11 kHz
    removeDc(b);
    normalise(b, -3.0);
    return b;
}

/// A tyre squealing on tarmac: a tone near 900 Hz wavering with the slip (vibrato at 6 Hz and a slower 1 Hz
/// drift, both whole cycles per loop), a weaker inharmonic partial, its amplitude shaken by slow noise, over a
/// band of scrubbing noise. Loop: 1 s.
Buffer skidLoop() {
    const auto n = static_cast<std::size_t>(1.0 * kRate);
    Buffer shake = whiteNoise(n, 7);
    circularBiquad(shake, Filter::LowPass, 25.0, 0.707);
    normalise(shake, 0.0);
    Buffer scrub = whiteNoise(n, 8);
    circularBiquad(scrub, Filter::BandPass, 2600.0, 1.2);
    normalise(scrub, 0.0);
    Buffer b(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Phase of f(t) = 900 + 22 sin(2π 6 t) + 35 sin(2π 1 t): periodic in 1 s because every rate is whole.
        const double phase =
            kTwoPi * 900.0 * t - (22.0 / 6.0) * std::cos(kTwoPi * 6.0 * t) - 35.0 * std::cos(kTwoPi * 1.0 * t);
        const double tone = std::sin(phase) + 0.35 * std::sin(2.0 * phase + 0.4) + 0.12 * std::sin(3.0 * phase + 1.1);
        const double partial = 0.25 * std::sin(kTwoPi * 1377.0 * t + 0.9 * std::sin(kTwoPi * 4.0 * t));
        const double amp = 0.72 + 0.28 * shake[i];
        b[i] = amp * (tone + partial) + 0.22 * scrub[i];
    }
    removeDc(b);
    normalise(b, -3.0);
    return b;
}

/// A UI click: a short 2.2 kHz tick with a noise transient, 35 ms.
Buffer click() {
    const auto n = static_cast<std::size_t>(0.035 * kRate);
    Noise rng(3);
    Buffer b(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = std::exp(-t / 0.006) * std::sin(kTwoPi * 2200.0 * t) + 0.5 * std::exp(-t / 0.0015) * rng.next() +
               0.3 * std::exp(-t / 0.01) * std::sin(kTwoPi * 700.0 * t);
    }
    fadeEnds(b, 0.0005, 0.005);
    removeDc(b);
    normalise(b, -6.0);
    return b;
}

/// A coin: two bell-like notes, B5 then E6, 0.6 s.
Buffer coin() {
    const auto n = static_cast<std::size_t>(0.6 * kRate);
    Buffer b(n, 0.0);
    struct Note {
        double start, freq, decay, gain;
    };
    const Note notes[] = {{0.0, 987.77, 0.10, 0.8}, {0.075, 1318.51, 0.22, 1.0}};
    for (const Note& note : notes)
        for (std::size_t i = static_cast<std::size_t>(note.start * kRate); i < n; ++i) {
            const double t = static_cast<double>(i) / kRate - note.start;
            const double env = std::min(1.0, t / 0.002) * std::exp(-t / note.decay);
            const double w = kTwoPi * note.freq * t;
            b[i] += note.gain * env *
                    (std::sin(w) + 0.30 * std::sin(2.0 * w) + 0.10 * std::sin(3.0 * w) +
                     0.05 * std::exp(-t / 0.03) * std::sin(4.2 * w));
        }
    fadeEnds(b, 0.0, 0.02);
    normalise(b, -3.0);
    return b;
}

bool write(const std::filesystem::path& file, const Buffer& b) {
    platform::WavData d;
    d.sampleRate = kRate;
    d.channels = 1;
    d.samples.reserve(b.size());
    for (double x : b) d.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0)));
    const std::vector<std::uint8_t> bytes = platform::encodeWav(d);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    double rms = 0;
    for (double x : b) rms += x * x;
    rms = std::sqrt(rms / static_cast<double>(b.size()));
    std::printf("%-28s %6.3f s  rms %5.1f dBFS\n", file.string().c_str(), static_cast<double>(b.size()) / kRate,
                20.0 * std::log10(rms));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf(
            "usage: soundgen [OUTDIR]\nwrites engine_loop.wav, skid.wav, click.wav and coin.wav into OUTDIR "
            "(default: assets)\n");
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : "assets";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = write(dir / "engine_loop.wav", engineLoop());
    ok = write(dir / "skid.wav", skidLoop()) && ok;
    ok = write(dir / "click.wav", click()) && ok;
    ok = write(dir / "coin.wav", coin()) && ok;
    return ok ? 0 : 1;
}

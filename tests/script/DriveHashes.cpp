/*
 * Plays a scripted minute of driving against one headless runtime and fingerprints the car body
 * after each second. A second's input lines are parsed as a small scenario and run, then the
 * body's pose is hashed. Held inputs sit in a process-wide object shared with later runs, so they
 * are reset both before the drive and after a completed one. The first parse or run error ends the
 * drive with an empty list.
 */
#include "tests/script/DriveHashes.hpp"

#include <cstring>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/script/Scenario.hpp"
#include "platform/ui/Input.hpp"

namespace dgtest {

namespace {

/// FNV-1a over the bytes of the floats.
void mix(std::uint64_t& h, float v) {
    unsigned char bytes[sizeof v];
    // The bit pattern is hashed, so 0.0 and -0.0 count as different although they compare equal.
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
}

/// The inputs held during second `s` of the drive, as scenario lines.
std::string inputsAt(int s) {
    if (s == 0) return "axis Vertical 1\naxis Horizontal 0\n";
    if (s == 6) return "axis Horizontal 0.5\n";
    if (s == 14) return "axis Horizontal -0.8\n";
    if (s == 20) return "axis Horizontal 1\nhold brake\n";  // a slide
    if (s == 23) return "release brake\naxis Horizontal -1\n";
    if (s == 30) return "axis Horizontal 0\naxis Vertical 0\n";     // coast
    if (s == 36) return "axis Vertical -1\naxis Horizontal 0.6\n";  // reverse
    if (s == 42) return "axis Vertical 1\naxis Horizontal -0.4\n";
    if (s == 50) return "axis Horizontal 0.9\n";
    // No new lines for this second: the caller still appends "seconds 1", and axes set earlier
    // stay held, so second 10 still steers at 0.5.
    return {};
}

bool runLines(platform::Runtime& rt, const std::string& lines, int second, std::string& error) {
    const platform::Scenario step = platform::Scenario::parse(lines, "drive@" + std::to_string(second) + "s", error);
    if (!error.empty()) return false;
    return step.run(rt, error);
}

}  // namespace

std::vector<std::uint64_t> driveHashes(const std::string& rootDir, std::uint64_t seed, std::string& error) {
    error.clear();
    // A fresh run of the game: every static field at its initial value, no input held.
    platform::Registry::instance().resetStatics();
    platform::input().reset();
    platform::RuntimeOptions options;
    options.headless = true;
    options.rootDir = rootDir;
    options.seed = seed;  // the store stays in memory (no data folder)
    platform::Runtime rt(options);
    std::vector<std::uint64_t> hashes;
    if (!runLines(rt, "start\npress-op Play.PlayGame\npress /Canvas/NormalButton\nexpect scene roads\n", 0, error))
        return {};
    for (int s = 0; s < 60; ++s) {
        if (!runLines(rt, inputsAt(s) + "seconds 1\n", s, error)) return {};
        platform::Object* body = rt.engine().scene()->find("Araba");
        if (!body) {
            error = "no active Araba at " + std::to_string(s + 1) + " s";
            return {};
        }
        const platform::Vec3 p = body->transform().position();
        const platform::Quat q = body->transform().rotation();
        // Restarting from the basis makes a hash depend on this second's pose alone; entry s
        // describes the body after s + 1 seconds.
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(h, v);
        hashes.push_back(h);
    }
    rt.stop();
    platform::input().reset();
    return hashes;
}

}  // namespace dgtest

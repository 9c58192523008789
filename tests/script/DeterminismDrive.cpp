// determinism_drive ROOT SEED: the seeded drive of DriveHashes.hpp in a process of its own; prints one hash a
// second (hex, one a line). DeterminismTest runs it to compare runs across processes.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "tests/script/DriveHashes.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: determinism_drive ROOT SEED\n");
        return 2;
    }
    platform::log().setEcho(false);
    game::registerGame();
    std::string error;
    const auto hashes = dgtest::driveHashes(argv[1], std::stoull(argv[2]), error);
    if (!error.empty()) {
        std::fprintf(stderr, "determinism_drive: %s\n", error.c_str());
        return 1;
    }
    for (std::uint64_t h : hashes) std::printf("%016" PRIx64 "\n", h);
    return 0;
}

// A seeded headless drive on roads gives the same car body transforms, second by second, in every run: twice in
// one process (statics and input reset between runs) and in two processes of their own.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "tests/script/DriveHashes.hpp"

namespace {

constexpr std::uint64_t kSeed = 20261224;

std::vector<std::uint64_t> driveHere() {
    std::string error;
    auto hashes = dgtest::driveHashes(DG_SOURCE_DIR, kSeed, error);
    EXPECT_EQ(error, "");
    return hashes;
}

/// The drive in a process of its own (determinism_drive), its hashes as it printed them.
std::vector<std::uint64_t> driveInAnotherProcess() {
    const std::string command =
        std::string("'") + DG_DRIVE_PROGRAM + "' '" + DG_SOURCE_DIR + "' " + std::to_string(kSeed);
    std::vector<std::uint64_t> hashes;
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        ADD_FAILURE() << "cannot run " << command;
        return hashes;
    }
    std::uint64_t h = 0;
    while (std::fscanf(out, "%" SCNx64, &h) == 1) hashes.push_back(h);
    EXPECT_EQ(pclose(out), 0) << command;
    return hashes;
}

class Determinism : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log().setEcho(false);
        game::registerGame();
    }
    void TearDown() override { platform::log().setEcho(true); }
};

TEST_F(Determinism, TheSeededDriveRepeatsInOneProcessAndAcrossProcesses) {
    const auto first = driveHere();
    ASSERT_EQ(first.size(), 60u);
    // The drive goes somewhere: the body is not at rest for most of the minute.
    EXPECT_GT(std::set<std::uint64_t>(first.begin(), first.end()).size(), 50u);

    const auto second = driveHere();
    for (std::size_t s = 0; s < first.size() && s < second.size(); ++s)
        ASSERT_EQ(first[s], second[s]) << "the second run in this process parts at " << s + 1 << " s";

    const auto a = driveInAnotherProcess();
    const auto b = driveInAnotherProcess();
    ASSERT_EQ(a.size(), 60u);
    ASSERT_EQ(b.size(), 60u);
    for (std::size_t s = 0; s < 60; ++s) {
        ASSERT_EQ(a[s], b[s]) << "two processes part at " << s + 1 << " s";
        ASSERT_EQ(a[s], first[s]) << "another process parts from this one at " << s + 1 << " s";
    }
}

}  // namespace

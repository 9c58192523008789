#include "platform/store/Store.hpp"

#include "StoreTestSupport.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeyCount = 50;  ///< The writer cycles through keys "k0" to "k49".

/// A running store_writer with the read end of its stdout.
struct Writer {
    pid_t pid = -1;
    int acks = -1;
};

Writer spawnWriter(const std::string& storePath) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copy
        execl(DG_STORE_WRITER, DG_STORE_WRITER, storePath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

enum class ReadResult { Data, Timeout, End };

/// Waits until `deadline` for acknowledgements and appends those that came; returns after one read.
ReadResult readAcks(int fd, Clock::time_point deadline, std::string& buffer, std::vector<int>& acks) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left > 0 ? static_cast<int>(left) : 0) <= 0) return ReadResult::Timeout;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return ReadResult::End;
    buffer.append(chunk, static_cast<std::size_t>(n));
    while (buffer.size() >= sizeof(int)) {
        int value = 0;
        std::memcpy(&value, buffer.data(), sizeof value);
        acks.push_back(value);
        buffer.erase(0, sizeof value);
    }
    return ReadResult::Data;
}

/// "k<key>", built without `"k" + std::to_string(...)`, where g++ 12 -O3 reports a false -Wrestrict.
std::string keyName(int key) {
    std::string name = "k";
    name += std::to_string(key);
    return name;
}

/// The value of "k<key>" after update `money`: the last update j <= money with j % 50 == key, if any.
std::optional<int> expectedKeyValue(int key, int money) {
    if (money < 1) return std::nullopt;
    const int j = money - ((money - key) % kKeyCount + kKeyCount) % kKeyCount;
    if (j < 1) return std::nullopt;
    return j;
}

// A kill at any moment, also in the middle of a commit, loses no acknowledged save and leaves no torn state:
// the file always opens cleanly and holds exactly the state of one whole update.
TEST(StoreDurabilityTest, KilledWriterLosesNoAcknowledgedSave) {
    storetest::TempFolder folder;
    const std::string path = (folder.path() / "store.db").string();
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<int> delayMs(1, 30);

    constexpr int kRounds = 40;
    int committed = 0;  // "Money" found after the previous round
    int totalAcks = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Writer writer = spawnWriter(path);
        ASSERT_GT(writer.pid, 0);
        std::string buffer;
        std::vector<int> acks;
        // Every fourth round counts the delay from the start, so kills also land while the writer opens (or, in
        // round 0, creates) the file; the others count it from the first save, so that saves are under way.
        ReadResult read = ReadResult::Data;
        if (round % 4 != 0) {
            const auto firstAckDeadline = Clock::now() + std::chrono::seconds(10);
            while (read == ReadResult::Data && acks.empty()) {
                read = readAcks(writer.acks, firstAckDeadline, buffer, acks);
            }
            if (acks.empty()) {
                kill(writer.pid, SIGKILL);
                waitpid(writer.pid, nullptr, 0);
                close(writer.acks);
                FAIL() << "the writer acknowledged no save within 10 s";
            }
        }
        const auto killAt = Clock::now() + std::chrono::milliseconds(delayMs(rng));
        while (read != ReadResult::End && Clock::now() < killAt) read = readAcks(writer.acks, killAt, buffer, acks);
        kill(writer.pid, SIGKILL);
        // Take what it wrote before it died.
        while (readAcks(writer.acks, Clock::now() + std::chrono::seconds(10), buffer, acks) == ReadResult::Data) {}
        close(writer.acks);
        int status = 0;
        ASSERT_EQ(waitpid(writer.pid, &status, 0), writer.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        for (std::size_t a = 0; a < acks.size(); ++a) ASSERT_EQ(acks[a], committed + 1 + static_cast<int>(a));
        totalAcks += static_cast<int>(acks.size());
        const int lastAck = acks.empty() ? committed : acks.back();

        platform::log().clear();
        auto store = platform::Store::open(path);
        EXPECT_EQ(store->path(), path);
        EXPECT_TRUE(storetest::storeLogLines().empty()) << storetest::storeLogLines().front();
        EXPECT_TRUE(storetest::namesStartingWith(folder.path(), "store.db.corrupt").empty());

        // The writer may have committed one update more than it could acknowledge.
        const int money = store->getInt("Money", 0);
        ASSERT_TRUE(money == lastAck || money == lastAck + 1) << "Money " << money << ", last ack " << lastAck;
        for (int key = 0; key < kKeyCount; ++key) {
            const std::string name = keyName(key);
            const std::optional<int> expected = expectedKeyValue(key, money);
            if (expected) {
                EXPECT_EQ(store->getInt(name, -1), *expected) << name;
            } else {
                EXPECT_FALSE(store->hasKey(name)) << name;
            }
        }
        committed = money;
    }
    EXPECT_GT(totalAcks, kRounds);
    RecordProperty("acknowledged_saves", totalAcks);
}

}  // namespace

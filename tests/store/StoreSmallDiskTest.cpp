// The store on a nearly full disk: a small file system of its own (a tmpfs mounted in a private mount
// namespace), where the log's room must not take what the saves and other programs need.

#include "platform/store/Store.hpp"

#include "StoreTestSupport.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCannotMount = 77;  ///< Exit code of the child when it cannot make the file system.

long long freeBytes(const fs::path& folder) {
    struct statvfs s {};
    if (statvfs(folder.c_str(), &s) != 0) return -1;
    return static_cast<long long>(s.f_bavail) * static_cast<long long>(s.f_frsize);
}

/// Writes `bytes` zero bytes to a new file and flushes it, as another program on the same disk would.
bool writeFile(const fs::path& file, long long bytes) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    static const char kZeros[64 * 1024] = {};
    bool ok = true;
    for (long long done = 0; ok && done < bytes;) {
        const auto n = static_cast<size_t>(std::min<long long>(sizeof kZeros, bytes - done));
        const ssize_t w = write(fd, kZeros, n);
        ok = w > 0;
        done += w > 0 ? w : 0;
    }
    ok = fsync(fd) == 0 && ok;
    close(fd);
    return ok;
}

/// Makes `folder` a 2 MB tmpfs seen by this process only. As root a private mount namespace does; else a user
/// namespace that maps this user to root inside it.
bool mountSmallDisk(const fs::path& folder) {
    if (unshare(geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (geteuid() != 0) {
        // In the new user namespace: map our ids so that the mount is allowed.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") == 0;
}

/// The child: on the small disk, leaves 580 KB free, starts a store there for the first time, makes 600 coin
/// saves and closes it. Every fault is one line on `out`; exit 0 when it could run at all.
int runOnSmallDisk(const fs::path& folder, int out) {
    auto fault = [out](const std::string& text) {
        const std::string line = text + "\n";
        if (write(out, line.data(), line.size()) < 0) _exit(4);
    };
    if (!mountSmallDisk(folder)) return kCannotMount;
    platform::log().setEcho(false);
    platform::log().clear();  // lines of earlier tests in this process are not this run's

    const long long total = freeBytes(folder);
    if (!writeFile(folder / "other-program-data", total - 580 * 1024)) fault("could not fill the disk");
    const long long freeBefore = freeBytes(folder);
    const std::string path = (folder / "driftgarage" / "progress.db").string();

    constexpr int kSaves = 600;
    constexpr int kCoinsPerSave = 100000;
    int failed = 0;
    {
        auto store = platform::Store::open(path);
        if (store->path().empty()) fault("the store fell back to memory");
        for (int i = 1; i <= kSaves; ++i) {
            store->setInt("Money", i * kCoinsPerSave);
            if (!store->save()) ++failed;
            if (i == kSaves / 2 && !writeFile(folder / "other-program-note", 10 * 1024)) {
                fault("another program's 10 KB write failed while the game ran");
            }
        }
    }
    if (failed > 0) fault(std::to_string(failed) + " of " + std::to_string(kSaves) + " saves failed");
    std::error_code ec;
    if (fs::exists(path + "-wal", ec)) fault("the log was left after the store closed");
    fs::remove(folder / "other-program-note", ec);
    // The folder and the file of a few pages are all a closed store may keep.
    const long long used = freeBefore - freeBytes(folder);
    if (used > 64 * 1024) fault("the closed store takes " + std::to_string(used) + " bytes");
    if (!writeFile(folder / "other-program-note", 10 * 1024)) fault("another program's 10 KB write failed after");

    auto reopened = platform::Store::open(path);
    const int money = reopened->getInt("Money", 0);
    if (money != kSaves * kCoinsPerSave) fault("the next start finds " + std::to_string(money) + " coins");
    const std::vector<std::string> lines = storetest::storeLogLines();
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 3); ++i) fault("log: " + lines[i]);

    // No room left at all: the save fails, and the store tells the player why.
    writeFile(folder / "other-program-fill", freeBytes(folder));  // stops when the disk is full
    reopened->setText("Plate", std::string(256 * 1024, 'x'));
    if (reopened->save()) {
        fault("a save that needs more room than the disk has succeeded");
    } else if (!reopened->status().savesFailing || !reopened->status().diskFull) {
        fault("a save that failed on a full disk is not told as one: " + reopened->status().saveError);
    }
    return 0;
}

TEST(StoreSmallDiskTest, FirstStartOnANearlyFullDiskSavesEverythingAndLeavesTheDiskUsable) {
    storetest::TempFolder folder;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        _exit(runOnSmallDisk(folder.path(), fds[1]));
    }
    close(fds[1]);
    std::string faults;
    char chunk[1024];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) faults.append(chunk, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died, status " << status;
    if (WEXITSTATUS(status) == kCannotMount) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (no mount or user namespaces): not tested";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(faults, "");
}

}  // namespace

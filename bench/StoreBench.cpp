// The cost of one update of the saved progress (a set and its save), against what a naive settings file pays
// (rewrite, fsync, rename) and against the floor of any durable write (one fsync), and the two taken in turns.
//
// Files go to a fresh folder under $DG_BENCH_DIR, else under the current directory: keep it on the disk the
// game's data lives on (not a tmpfs, where fsync costs nothing).

#include "platform/core/Log.hpp"
#include "platform/store/Store.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// The game's 47 keys with the values of a progressed player ("Plate" is the one text).
struct Key {
    const char* name;
    int value;
};
constexpr Key kGameKeys[] = {
    {"Money", 12000}, {"Niva", 1},      {"Red", 1},         {"Black", 0},        {"Green", 1},     {"Yellow", 0},
    {"RedNiva", 0},   {"BlackNiva", 1}, {"GreenNiva", 0},   {"YellowNiva", 0},   {"IsRed", 1},     {"IsWhite", 0},
    {"IsBlack", 0},   {"IsGreen", 0},   {"IsYellow", 0},    {"IsRedN", 0},       {"IsWhiteN", 0},  {"IsBlackN", 1},
    {"IsGreenN", 0},  {"IsYellowN", 0}, {"Disk1", 0},       {"Disk2", 1},        {"Disk3", 1},     {"Disk4", 0},
    {"Disk5", 0},     {"Disk6", 0},     {"DiskData", 3},    {"Disk2N", 0},       {"Disk3N", 1},    {"Disk4N", 0},
    {"Disk5N", 0},    {"Disk6N", 0},    {"DiskDataN", 3},   {"Quality", 2},      {"Spoiler1", 1},  {"Spoiler2", 0},
    {"Spoiler3", 0},  {"Spoiler4", 0},  {"Spoiler5", 0},    {"Spoiler1N", 0},    {"Spoiler2N", 1}, {"Spoiler3N", 0},
    {"Spoiler4N", 0}, {"Spoiler5N", 0}, {"SpoilerData", 1}, {"SpoilerDataN", 2},
};
constexpr const char* kPlate = "01-AZ-777";
static_assert(std::size(kGameKeys) + 1 == 47, "the game stores 47 keys");

/// A fresh folder for one benchmark run, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("DG_BENCH_DIR");
        std::string pattern =
            (std::filesystem::path(base != nullptr && *base != '\0' ? base : ".") / "dg-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    bool ok() const { return !m_path.empty(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Per-iteration times, reported as counters in microseconds.
class Samples {
public:
    explicit Samples(std::size_t expected) { m_us.reserve(expected); }
    void add(Clock::duration d) { m_us.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    /// The q-quantile (0..1) of the samples so far, µs; 0 without samples.
    double at(double q) {
        if (m_us.empty()) return 0.0;
        std::sort(m_us.begin(), m_us.end());
        return m_us[static_cast<std::size_t>(q * static_cast<double>(m_us.size() - 1))];
    }
    void report(benchmark::State& state) {
        if (m_us.empty()) return;
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = at(1.0);
    }

private:
    std::vector<double> m_us;
};

/// A store as a returning player has it: the 47 keys, and an earlier session of saves that ended with a close.
std::unique_ptr<platform::Store> openPlayedStore(const std::string& path, std::string& error) {
    {
        auto earlier = platform::Store::open(path);
        if (earlier->path().empty()) {
            error = "the store fell back to memory";
            return nullptr;
        }
        for (const Key& key : kGameKeys) earlier->setInt(key.name, key.value);
        earlier->setText("Plate", kPlate);
        for (int i = 0; i < 1500; ++i) {
            earlier->setInt("Money", i);
            if (!earlier->save()) {
                error = "a save of the earlier session failed";
                return nullptr;
            }
        }
    }
    return platform::Store::open(path);
}

void BM_StoreUpdate(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) return state.SkipWithError("could not create the benchmark folder");
    std::string error;
    auto store = openPlayedStore((folder.path() / "store.db").string(), error);
    if (store == nullptr) return state.SkipWithError(error.c_str());

    Samples samples(100000);
    int money = 12000;
    for (auto _ : state) {
        const auto start = Clock::now();
        money += 30;  // one skid reward
        store->setInt("Money", money);
        const bool saved = store->save();
        samples.add(Clock::now() - start);
        if (!saved) return state.SkipWithError("a save failed");
    }
    samples.report(state);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void BM_RewriteFileBaseline(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) return state.SkipWithError("could not create the benchmark folder");
    const std::string path = (folder.path() / "settings.txt").string();
    const std::string temp = path + ".tmp";
    const int dir = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return state.SkipWithError("could not open the folder");

    Samples samples(100000);
    int money = 12000;
    for (auto _ : state) {
        const auto start = Clock::now();
        money += 30;
        std::string text;
        text.reserve(1024);
        text += "Money=" + std::to_string(money) + "\n";
        for (const Key& key : kGameKeys) {
            if (std::string_view(key.name) == "Money") continue;
            text += key.name;
            text += '=';
            text += std::to_string(key.value);
            text += '\n';
        }
        text += "Plate=";
        text += kPlate;
        text += '\n';
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && writeAll(fd, text) && fsync(fd) == 0;
        if (fd >= 0) close(fd);
        const bool renamed = ok && std::rename(temp.c_str(), path.c_str()) == 0 && fsync(dir) == 0;
        samples.add(Clock::now() - start);
        if (!renamed) {
            close(dir);
            return state.SkipWithError("the rewrite failed");
        }
    }
    close(dir);
    samples.report(state);
}

void BM_BareFsync(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) return state.SkipWithError("could not create the benchmark folder");
    const int fd = open((folder.path() / "byte").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return state.SkipWithError("could not create the file");

    Samples samples(100000);
    char byte = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ++byte;
        const bool ok = pwrite(fd, &byte, 1, 0) == 1 && fsync(fd) == 0;
        samples.add(Clock::now() - start);
        if (!ok) {
            close(fd);
            return state.SkipWithError("the write failed");
        }
    }
    close(fd);
    samples.report(state);
}

/// Updates and bare fsyncs taken in turns in one run, so that both meet the same disk (a shared disk's p99
/// moves by 2× between runs): the update's p99 and median against the bare fsync's. Only the update is timed
/// by the framework.
void BM_StoreUpdateBesideFsync(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) return state.SkipWithError("could not create the benchmark folder");
    std::string error;
    auto store = openPlayedStore((folder.path() / "store.db").string(), error);
    if (store == nullptr) return state.SkipWithError(error.c_str());
    const int fd = open((folder.path() / "byte").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return state.SkipWithError("could not create the file");

    Samples updates(100000), fsyncs(100000);
    int money = 12000;
    char byte = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        money += 30;
        store->setInt("Money", money);
        const bool saved = store->save();
        updates.add(Clock::now() - start);
        state.PauseTiming();
        start = Clock::now();
        ++byte;
        const bool synced = pwrite(fd, &byte, 1, 0) == 1 && fsync(fd) == 0;
        fsyncs.add(Clock::now() - start);
        state.ResumeTiming();
        if (!saved || !synced) {
            close(fd);
            return state.SkipWithError(saved ? "the bare write failed" : "a save failed");
        }
    }
    close(fd);
    updates.report(state);
    const double fsyncMedian = fsyncs.at(0.5), fsyncP99 = fsyncs.at(0.99);
    state.counters["fsync_median_us"] = fsyncMedian;
    state.counters["fsync_p99_us"] = fsyncP99;
    if (fsyncMedian > 0.0) state.counters["median_ratio"] = updates.at(0.5) / fsyncMedian;
    if (fsyncP99 > 0.0) state.counters["p99_ratio"] = updates.at(0.99) / fsyncP99;
}

}  // namespace

BENCHMARK(BM_StoreUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreUpdateBesideFsync)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_StoreUpdate)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_RewriteFileBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFsync)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

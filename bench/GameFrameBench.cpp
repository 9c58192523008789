// Frames of the real driving scene (`scenes/roads.yaml`: the road map, both cars' scenery, the driven Vaz, its
// camera and on-screen controls) in the real runtime, with every system the game runs:
//  - drivingFrame: drawn off-screen at 1280 × 720 through EGL on Mesa, with the game's behaviours, physics and
//    widgets: what a player without a GPU gets. Each iteration is one game frame, finished by reading the frame
//    back, with the scene's frame limiter off; the counters are the renderer's own figures for that frame.
//    process_cpu_ms is the CPU time of all the process's threads per frame; frame_ms is the game's frame on its
//    thread (behaviours, physics, the draw calls and widgets submitted), read_ms the wait for the rasterizer to
//    finish and the read-back, submit_cpu_ms the CPU time of the submission. With $DG_BENCH_PICTURES set to a
//    folder, the last frame of each quality is written there as roads_qualityN.png, for reviewing pictures.
//  - RoadsHeadlessFrame: a headless frame (no window, null sound) while the car drives a scripted loop; with
//    /scenery:N the scene carries N more inert objects (a mesh and a renderer each, no behaviour).
//  - RoadsDrive60s: 60 s of game time of that scripted drive, against real time (the start is not counted).
//  - startupToFirstFrame: from nothing to the first drawn frame of the road map, off-screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/Input.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = platform::Runtime::kHeadlessFrameSeconds;

/// CPU time of the whole process (every thread: llvmpipe rasterizes on its own), ms.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// What the garage reads from the store when it loads (a fresh store here: rim set 1, no spoiler, white paint, the
/// default plate), for runs that start on the road map without it. Without these mirror fields the road map
/// shows all six rim sets of the car at once, one over another: a frame no player meets.
void loadProgressAsTheGarageDoes() {
    game::PlayerPrefsManager::Load();
    game::PlayerPrefsBoolCoolor::Load();
    game::PlayerPrefsDisk::Load();
    game::PlayerPrefsSpoiler::Load();
}

/// A copy of the game's scenes and assets whose road map holds `extra` more objects of inert scenery: boxes and
/// cylinders on a grid in the fields outside the fence, each with its mesh and renderer. Returns its root.
std::string rootWithScenery(int extra) {
    const fs::path root = fs::temp_directory_path() / ("dg-bench-scenery-" + std::to_string(extra));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(DG_SOURCE_ROOT) / "scenes", root / "scenes", fs::copy_options::recursive);
    fs::copy(fs::path(DG_SOURCE_ROOT) / "assets", root / "assets", fs::copy_options::recursive);
    std::ostringstream more;
    more << "  - name: BenchScenery\n    children:\n";
    for (int i = 0; i < extra; ++i) {
        const int gx = i % 100, gz = i / 100;
        more << "    - { name: S" << i << ", transform: { position: [" << (-450 - gx * 2) << ", 0.5, "
             << (-250 + gz * 5) << "] }, components: [{ type: Mesh, shape: " << (i % 2 ? "box" : "cylinder")
             << ", size: [1, 1, 1] }, { type: Renderer, material: " << (i % 3 ? "floor" : "asphalt") << " }] }\n";
    }
    std::ofstream(root / "scenes" / "roads.yaml", std::ios::app) << more.str();
    return root.string();
}

/// The headless game on the road map, driving: every system of a headless run (ads, physics, animation, sound
/// with the null backend, widgets and input).
struct HeadlessRoads {
    std::unique_ptr<platform::Runtime> rt;
    std::string error;
    int frame = 0;

    explicit HeadlessRoads(const std::string& root = DG_SOURCE_ROOT) {
        game::registerGame();
        platform::log().setEcho(false);
        platform::input().reset();
        platform::RuntimeOptions o;
        o.rootDir = root;
        o.buildList = {"roads"};
        rt = std::make_unique<platform::Runtime>(o);
        error = rt->start(loadProgressAsTheGarageDoes);
    }
    ~HeadlessRoads() { platform::input().reset(); }

    /// Scripted inputs in a 20 s cycle: accelerate, weave, coast, reverse (the car stays on the map).
    void step() {
        const float c = std::fmod(static_cast<float>(frame++) * kFrame, 20.0f);
        float v = 1.0f, h = 0.0f;
        if (c >= 6 && c < 12) h = std::sin(c * 2.0f);
        if (c >= 12 && c < 15) v = 0.0f;
        if (c >= 15) v = -1.0f;
        platform::input().setRaw("bench", "Vertical", v);
        platform::input().setRaw("bench", "Horizontal", h);
        rt->frame();
    }
};

void RoadsHeadlessFrame(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    const std::string root = extra > 0 ? rootWithScenery(extra) : std::string(DG_SOURCE_ROOT);
    {
        HeadlessRoads g(root);
        if (!g.error.empty()) {
            state.SkipWithError(g.error.c_str());
            return;
        }
        for (int i = 0; i < 120; ++i) g.step();
        for (auto _ : state) g.step();
        int objects = 0;
        g.rt->engine().scene()->forEach([&](platform::Object&) { ++objects; });
        state.counters["objects"] = objects;
    }
    if (extra > 0) fs::remove_all(root);
}
BENCHMARK(RoadsHeadlessFrame)
    ->ArgName("scenery")
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void RoadsDrive60s(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<HeadlessRoads>();
        if (!g->error.empty()) {
            state.SkipWithError(g->error.c_str());
            return;
        }
        state.ResumeTiming();
        for (int f = 0; f < 3600; ++f) g->step();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = benchmark::Counter(60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(RoadsDrive60s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

/// Frames of the driving scene at quality `quality` on a frame of `width` × `height` px (0: the default size).
void driveFrames(benchmark::State& state, int quality, int width, int height) {
    game::registerGame();
    platform::log().setEcho(false);
    platform::RuntimeOptions o;
    o.offscreenPictures = true;
    o.rootDir = DG_SOURCE_ROOT;
    o.buildList = {"roads"};
    platform::Runtime rt(o);
    if (const std::string err = rt.start(loadProgressAsTheGarageDoes); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    platform::RenderSystem* window = rt.window();
    if (!window) {
        state.SkipWithError("no off-screen drawing (no GL driver)");
        return;
    }
    if (width > 0) window->resize(width, height);
    platform::setQualityLevel(quality);
    // Drive off down the road first, so the frames show the car moving through the map.
    platform::input().setRaw("bench", "Vertical", 1.0f);
    for (int i = 0; i < 120; ++i) rt.frame();
    // The scene's frame limiter (60 a second) would hide what a frame costs.
    platform::GraphicsSettings g = rt.engine().graphics();
    g.targetFrameRate = -1;
    rt.engine().setGraphics(g);
    platform::Image px;
    double submit = 0, submitCpu = 0, gather = 0, gui = 0, frameMs = 0, readMs = 0;
    long calls = 0, tris = 0, n = 0;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.frame();
        const auto t1 = std::chrono::steady_clock::now();
        window->readFrame(px);
        const auto t2 = std::chrono::steady_clock::now();
        frameMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        readMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        const platform::FrameStats& s = window->stats();
        submit += s.submitMs;
        submitCpu += s.submitThreadCpuMs;
        gather += s.gatherMs;
        gui += s.guiMs;
        calls += s.drawCalls;
        tris += s.triangles;
        ++n;
    }
    const double cpu = processCpuMs() - cpuStart;
    platform::input().setRaw("bench", "Vertical", 0.0f);
    if (const char* dir = std::getenv("DG_BENCH_PICTURES"); dir && *dir && !px.rgba.empty()) {
        std::string err;
        platform::writeFileBytes(std::string(dir) + "/roads_quality" + std::to_string(state.range(0)) + ".png",
                                 platform::encodePng(px), err);
    }
    const double d = static_cast<double>(n);
    state.counters["process_cpu_ms"] = cpu / d;
    state.counters["submit_ms"] = submit / d;
    state.counters["submit_cpu_ms"] = submitCpu / d;
    state.counters["frame_ms"] = frameMs / d;
    state.counters["read_ms"] = readMs / d;
    state.counters["gather_ms"] = gather / d;
    state.counters["gui_ms"] = gui / d;
    state.counters["draw_calls"] = static_cast<double>(calls) / d;
    state.counters["triangles"] = static_cast<double>(tris) / d;
}

void drivingFrame(benchmark::State& state) { driveFrames(state, static_cast<int>(state.range(0)), 0, 0); }
/// A phone's landscape page (844 × 390 CSS px), at pixel ratios 1 and 2, beside the browser's figures.
void drivingFramePhone(benchmark::State& state) {
    driveFrames(state, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

/// Start-up of the game drawing off-screen (the GL context through EGL instead of a window): the runtime built,
/// started on the road map, and its first frame drawn and read back. Mesa's shader cache is warm after the first
/// launch, as it is for a player's second one; that launch is not counted.
void startupToFirstFrame(benchmark::State& state) {
    game::registerGame();
    platform::log().setEcho(false);
    platform::Image px;
    // One launch to the first drawn frame; the runtime is handed back so that its teardown is not counted.
    auto launch = [&](std::unique_ptr<platform::Runtime>& rt) -> std::string {
        platform::RuntimeOptions o;
        o.offscreenPictures = true;
        o.rootDir = DG_SOURCE_ROOT;
        o.buildList = {"roads"};
        rt = std::make_unique<platform::Runtime>(o);
        if (std::string err = rt->start(loadProgressAsTheGarageDoes); !err.empty()) return err;
        if (!rt->window()) return "no off-screen drawing (no GL driver)";
        rt->frame();
        rt->window()->readFrame(px);
        return {};
    };
    std::unique_ptr<platform::Runtime> rt;
    if (const std::string err = launch(rt); !err.empty()) {  // warms Mesa's shader cache and the file cache
        state.SkipWithError(err.c_str());
        return;
    }
    rt.reset();
    for (auto _ : state) {
        if (const std::string err = launch(rt); !err.empty()) {
            state.SkipWithError(err.c_str());
            return;
        }
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(startupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

}  // namespace

BENCHMARK(drivingFramePhone)
    ->ArgNames({"w", "h"})
    ->Args({844, 390})
    ->Args({1688, 780})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(drivingFrame)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

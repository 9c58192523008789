// A frame of the real driving scene (`scenes/roads.yaml`: the road map, both cars' scenery, the driven Vaz, its
// camera and on-screen controls) drawn off-screen at 1280 × 720 through EGL on Mesa, with the game's behaviours,
// physics and widgets: what a player without a GPU gets. Each iteration is one game frame, finished by reading
// the frame back, with the scene's frame limiter off; the counters are the renderer's own figures for that frame.
#include <benchmark/benchmark.h>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/script/Runtime.hpp"
#include "platform/ui/Input.hpp"

namespace {

void drivingFrame(benchmark::State& state) {
    game::registerGame();
    platform::log().setEcho(false);
    platform::RuntimeOptions o;
    o.offscreenPictures = true;
    o.rootDir = DG_SOURCE_ROOT;
    o.buildList = {"roads"};
    platform::Runtime rt(o);
    if (const std::string err = rt.start(); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    platform::RenderSystem* window = rt.window();
    if (!window) {
        state.SkipWithError("no off-screen drawing (no GL driver)");
        return;
    }
    platform::setQualityLevel(static_cast<int>(state.range(0)));
    // Drive off down the road first, so the frames show the car moving through the map.
    platform::input().setRaw("bench", "Vertical", 1.0f);
    for (int i = 0; i < 120; ++i) rt.frame();
    // The scene's frame limiter (60 a second) would hide what a frame costs.
    platform::GraphicsSettings g = rt.engine().graphics();
    g.targetFrameRate = -1;
    rt.engine().setGraphics(g);
    platform::Image px;
    double submit = 0, gather = 0, gui = 0;
    long calls = 0, tris = 0, n = 0;
    for (auto _ : state) {
        rt.frame();
        window->readFrame(px);
        const platform::FrameStats& s = window->stats();
        submit += s.submitMs;
        gather += s.gatherMs;
        gui += s.guiMs;
        calls += s.drawCalls;
        tris += s.triangles;
        ++n;
    }
    platform::input().setRaw("bench", "Vertical", 0.0f);
    const double d = static_cast<double>(n);
    state.counters["submit_ms"] = submit / d;
    state.counters["gather_ms"] = gather / d;
    state.counters["gui_ms"] = gui / d;
    state.counters["draw_calls"] = static_cast<double>(calls) / d;
    state.counters["triangles"] = static_cast<double>(tris) / d;
}

}  // namespace

BENCHMARK(drivingFrame)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

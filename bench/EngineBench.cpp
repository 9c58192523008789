// Engine figures: loading the garage scene headless (parse, build, creation and first-run calls) and the cost of
// a headless frame, empty and with the garage loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/registerGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

const std::string kScenes = std::string(DG_SOURCE_ROOT) + "/scenes";

struct Setup {
    Setup() {
        game::registerGame();
        platform::log().setEcho(false);
        store = platform::Store::open("");
        platform::setCurrentStore(store.get());
    }
    std::unique_ptr<platform::Store> store;
};

Setup& setup() {
    static Setup s;
    return s;
}

/// Starts `engine` with the widget system; false (and the benchmark skipped) when the scene does not load.
bool startWithUi(platform::Engine& engine, platform::UiSystem& ui, benchmark::State& state) {
    engine.addSystem(&ui);
    if (const std::string err = engine.start(); !err.empty()) {
        state.SkipWithError(err.c_str());
        return false;
    }
    return true;
}

void BM_GarageSceneLoad(benchmark::State& state) {
    setup();
    platform::Engine engine({kScenes, {"mainmenu"}, 1});  // current engine: assets and time for the hooks
    if (const std::string err = engine.start(); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        std::string err;
        auto file = platform::SceneFile::load(kScenes, "mainmenu", err);
        platform::Scene scene("mainmenu", 0);
        err = file->build(scene, engine.assets(), true);
        scene.setLive(true);
        scene.createUnder(scene.root());
        scene.runPendingStarts();
        benchmark::DoNotOptimize(scene.root().childCount());
    }
}
BENCHMARK(BM_GarageSceneLoad)->Unit(benchmark::kMillisecond);

/// The parse alone (YAML to objects, prefabs expanded): the part a load in the running game skips, since the
/// engine keeps every scene of the build list parsed.
void BM_GarageSceneParse(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        std::string err;
        auto file = platform::SceneFile::load(kScenes, "mainmenu", err);
        benchmark::DoNotOptimize(file.get());
    }
}
BENCHMARK(BM_GarageSceneParse)->Unit(benchmark::kMillisecond);

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    setup();
    const std::string dir = (std::filesystem::temp_directory_path() / "dg-bench-empty").string();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/materials.yaml") << "materials: {}\n";
    std::ofstream(dir + "/empty.yaml") << "scene: empty\nobjects: []\n";
    platform::Engine engine({dir, {"empty"}, 1});
    platform::UiSystem ui;
    if (!startWithUi(engine, ui, state)) return;
    for (auto _ : state) engine.runFrame(1.0f / 60.0f);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EmptyHeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_GarageHeadlessFrame(benchmark::State& state) {
    setup();
    platform::Engine engine({kScenes, {"mainmenu"}, 1});
    platform::UiSystem ui;
    if (!startWithUi(engine, ui, state)) return;
    for (auto _ : state) engine.runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_GarageHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

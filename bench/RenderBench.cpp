// A drawn frame of a test scene of 1,000 objects (boxes, cylinders, wedges and rims in eight materials, a ground
// plane, a sun with shadows) at 1280 × 720 through EGL off-screen on Mesa. Reports the CPU time to gather and
// submit the scene (target ≤ 1 ms), the whole frame time with the GPU (glFinish through readFrame is not timed:
// the frame is finished by reading one pixel), and the draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Widgets.hpp"

using namespace platform;

namespace {

// Owns everything one benchmark run draws with: a temporary scene folder, the engine started on it
// and the off-screen window. After construction an empty `error` means all of it is ready;
// otherwise building stopped partway, and `window` may still be null.
struct World {
    std::string dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> window;
    std::string error;

    // Each early return still leaves a fully constructed object, so the destructor runs and clears
    // the folder after a failed start too. Callers must check `error` before they touch the engine
    // or the window.
    World(int quality) {
        registerUi();
        registerRender();
        dir = (std::filesystem::temp_directory_path() / "dg-bench-render").string();
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the engine starts. The names m0 to m7 must match those built in the object loop
        // below.
        std::ofstream(dir + "/materials.yaml") << "materials:\n"
                                                  "  m0: { color: [0.8, 0.2, 0.2, 1], smoothness: 0.7 }\n"
                                                  "  m1: { color: [0.2, 0.6, 0.9, 1] }\n"
                                                  "  m2: { color: [0.9, 0.8, 0.2, 1] }\n"
                                                  "  m3: { color: [0.3, 0.3, 0.3, 1], metallic: 1, smoothness: 0.8 }\n"
                                                  "  m4: { color: [1, 1, 1, 1], texture: bricks }\n"
                                                  "  m5: { color: [0.5, 0.8, 0.4, 1], texture: grass }\n"
                                                  "  m6: { color: [0.7, 0.7, 0.7, 1], texture: concrete }\n"
                                                  "  m7: { color: [0.1, 0.1, 0.1, 1] }\n"
                                                  "  ground: { color: [0.5, 0.5, 0.5, 1], texture: asphalt }\n";
        // The scene file holds no objects; the constructor adds them all in code once the engine
        // has started.
        std::ofstream(dir + "/bench.yaml") << "scene: bench\nobjects: []\n";
        engine = std::make_unique<Engine>(EngineOptions{dir, {"bench"}, 1});
        if (error = engine->start(); !error.empty()) return;
        WindowOptions o;
        o.offscreen = true;
        window = std::make_unique<RenderSystem>(o);
        if (error = window->open(); !error.empty()) return;
        // Reached only when the window has opened, so no frame runs with a window system that
        // failed to open.
        engine->addSystem(window.get());
        // Starts from default settings, so runs differ only in their quality level.
        GraphicsSettings g;
        g.qualityLevel = quality;
        engine->setGraphics(g);

        Scene& s = *engine->scene();
        Object& cam = s.root().addChild("Camera");
        cam.transform().localPosition = {0, 14, -38};
        cam.transform().setLocalEulerAngles({22, 0, 0});
        cam.addComponent<Camera>().clearFlags = "sky";
        s.root().addChild("Env").addComponent<Environment>();
        Object& ground = s.root().addChild("Ground");
        Mesh& gm = ground.addComponent<Mesh>();
        gm.shape = MeshShape::Plane;
        gm.size = {200, 0, 200};
        gm.uvScale = 0.25f;
        ground.addComponent<Renderer>().setSharedMaterial(engine->assets().find<Material>("ground"));
        // 999 more objects on a 37 × 27 grid, four shapes, eight materials.
        for (int i = 0; i < 999; ++i) {
            Object& obj = s.root().addChild("O" + std::to_string(i));
            // Columns run from -18 to 18 and rows from 0 to 26. The last object, i = 998, has
            // column 36 - 18 = 18 and row 26, which puts it at x = 39.6 and z = 47.2.
            obj.transform().localPosition = {static_cast<float>(i % 37 - 18) * 2.2f, 0.6f,
                                             static_cast<float>(i / 37) * 2.2f - 10.0f};
            // 37 shares no factor with 360, so the heading repeats only after 360 objects; i = 10
            // gives 370 % 360 = 10 degrees.
            obj.transform().setLocalEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
            Mesh& m = obj.addComponent<Mesh>();
            switch (i % 4) {
                case 0:
                    m.shape = MeshShape::Box;
                    m.size = {1.2f, 1.2f, 1.2f};
                    break;
                case 1:
                    m.shape = MeshShape::Cylinder;
                    m.radius = 0.6f;
                    m.height = 1.2f;
                    break;
                case 2:
                    m.shape = MeshShape::Wedge;
                    m.size = {1.2f, 1.0f, 1.6f};
                    break;
                default:
                    m.shape = MeshShape::Rim;
                    m.radius = 0.6f;
                    m.innerRadius = 0.45f;
                    m.height = 0.3f;
                    break;
            }
            // As i counts up, the index runs 0, 7, 6, 5, 4, 3, 2, 1 and starts again. Shape and
            // material both follow from i % 8, so each shape meets just two materials: boxes get
            // m0 and m4, cylinders m7 and m3.
            obj.addComponent<Renderer>().setSharedMaterial(
                engine->assets().find<Material>("m" + std::to_string(i * 7 % 8)));
        }
    }
    ~World() {
        engine.reset();  // first: unloading the scene calls the window system
        window.reset();
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Building the world and the warm-up frame come before the timed loop, so neither counts towards
// the frame time.
void frame(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    Image px;
    w.engine->runFrame(1.0f / 60.0f);  // first frame uploads meshes and textures
    // Sums over the timed frames, turned into per-frame averages after the loop.
    double submit = 0, submitCpu = 0, gui = 0, gather = 0;
    long calls = 0, tris = 0, n = 0;
    for (auto _ : state) {
        w.engine->runFrame(1.0f / 60.0f);
        w.window->readFrame(px);  // waits for the GPU: the iteration is the whole frame
        submit += w.window->stats().submitMs;
        submitCpu += w.window->stats().submitThreadCpuMs;
        gather += w.window->stats().gatherMs;
        gui += w.window->stats().guiMs;
        calls += w.window->stats().drawCalls;
        tris += w.window->stats().triangles;
        ++n;
    }
    // The casts keep fractions: 100 draw calls over 3 frames report 33.3, not 33.
    state.counters["submit_ms"] = submit / static_cast<double>(n);
    state.counters["submit_cpu_ms"] = submitCpu / static_cast<double>(n);
    state.counters["gather_ms"] = gather / static_cast<double>(n);
    state.counters["gui_ms"] = gui / static_cast<double>(n);
    state.counters["draw_calls"] = static_cast<double>(calls) / static_cast<double>(n);
    state.counters["triangles"] = static_cast<double>(tris) / static_cast<double>(n);
}

}  // namespace

// Wall time is used because the wait for drawing to finish may not show up as CPU time of the
// benchmark's thread.
BENCHMARK(frame)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

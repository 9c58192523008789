#include "platform/core/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"

namespace platform {

namespace {
// Every engine alive, oldest first; the current one is the newest. Engines may die in any order (a test's second
// engine outlives its first), so each removes itself wherever it sits and none is left pointing at a dead one.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
Engine* currentEngine() { return liveEngines().empty() ? nullptr : liveEngines().back(); }
}  // namespace

double routineClock() {
    const Engine* e = currentEngine();
    return e ? e->time().time : 0.0;
}
std::uint64_t routineFrame() {
    const Engine* e = currentEngine();
    return e ? e->time().frameCount : 0;
}

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    std::uniform_real_distribution<double> d(min, std::nextafter(static_cast<double>(max), 1e300));
    return static_cast<float>(std::min(d(m_engine), static_cast<double>(max)));
}

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_random(m_options.seed) {
    liveEngines().push_back(this);
}

Engine::~Engine() {
    unload();
    std::erase(liveEngines(), this);
}

Engine* Engine::current() { return currentEngine(); }

void Engine::addSystem(System* system) {
    assert(system && "addSystem needs a system");
    m_systems.push_back(system);
}

std::string Engine::fileFor(const std::string& name) const {
    return (std::filesystem::path(m_options.scenesDir) / (name + ".yaml")).string();
}

int Engine::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_options.buildList.size(); ++i)
        if (m_options.buildList[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::start() {
    const std::string materials = (std::filesystem::path(m_options.scenesDir) / "materials.yaml").string();
    if (std::string err = m_assets.loadMaterials(materials); !err.empty()) return err;
    if (m_options.buildList.empty()) return "the build list holds no scene";
    // Check every scene of the build list before any behaviour runs: a bad file stops the start, not a drive.
    m_files.clear();
    auto prefetched = std::move(m_prefetched);  // the workers are waited for when this goes, on every return
    for (const std::string& name : m_options.buildList) {
        std::string err;
        std::unique_ptr<SceneFile> file;
        const std::size_t index = m_files.size();
        if (index < prefetched.size() && prefetched[index].valid()) {
            ParsedScene parsed = prefetched[index].get();
            file = std::move(parsed.file);
            err = std::move(parsed.error);
        } else {
            file = SceneFile::load(m_options.scenesDir, name, err);
        }
        if (!file) return err;
        Scene dry(name, static_cast<int>(index));
        if (err = file->build(dry, m_assets, false); !err.empty()) return err;
        m_files.push_back(std::move(file));
    }
    return loadNow(0);
}

void Engine::prefetchScenes() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: start() parses each file where it reaches it.
#else
    m_prefetched.clear();
    for (const std::string& name : m_options.buildList) {
        try {
            m_prefetched.push_back(std::async(std::launch::async, [dir = m_options.scenesDir, name] {
                ParsedScene p;
                p.file = SceneFile::load(dir, name, p.error);
                return p;
            }));
        } catch (const std::system_error&) {
            return;  // no thread to be had: start() parses the rest itself
        }
    }
#endif
}

void Engine::requestLoad(std::string_view sceneName) { m_pending = Pending{std::string(sceneName), -1}; }
void Engine::requestLoad(int buildIndex) { m_pending = Pending{"", buildIndex}; }

std::string Engine::loadNow(std::string_view sceneName) {
    const int index = indexOf(sceneName);
    if (index < 0) return "no scene named \"" + std::string(sceneName) + "\" in the build list";
    return loadNow(index);
}

std::string Engine::loadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_options.buildList.size()))
        return "no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
               std::to_string(m_options.buildList.size()) + ")";
    return loadFile(m_options.buildList[static_cast<std::size_t>(buildIndex)], buildIndex);
}

std::vector<GuiLabel>& Engine::guiLabels() {
    for (GuiLabel& l : m_guiLabels)
        if (l.format) {
            l.text = l.format();
            l.format = nullptr;
        }
    return m_guiLabels;
}

void Engine::unload() {
    if (!m_scene) return;
    guiLabels();  // the last frame's texts, made while what they show still exists
    for (System* s : m_systems) s->onSceneUnloading(*m_scene);
    m_scene.reset();
    // Static fields survive the load; what they pointed to in the old scene does not.
    Registry::instance().forgetSceneReferences();
}

std::string Engine::loadFile(const std::string& name, int buildIndex) {
    const SceneFile* file = nullptr;
    std::unique_ptr<SceneFile> fresh;
    if (static_cast<std::size_t>(buildIndex) < m_files.size()) {
        file = m_files[static_cast<std::size_t>(buildIndex)].get();
    } else {
        std::string err;
        fresh = SceneFile::load(m_options.scenesDir, name, err);
        if (!fresh) return err;
        file = fresh.get();
    }
    unload();
    auto scene = std::make_unique<Scene>(name, buildIndex);
    if (std::string err = file->build(*scene, m_assets, true); !err.empty()) return err;
    m_scene = std::move(scene);
    m_physicsAccumulator = 0.0;
    m_paused = false;  // a new scene starts running
    for (System* s : m_systems) s->onSceneBuilt(*m_scene);
    logLine("scene", "loaded \"" + name + "\" (build index " + std::to_string(buildIndex) + ")");
    // Creation calls for every active behaviour in scene-file order, then every first-run call.
    m_scene->setLive(true);
    m_scene->createUnder(m_scene->root());
    m_scene->runPendingStarts();
    return {};
}

void Engine::setGraphics(const GraphicsSettings& g) {
    m_graphics = g;
    for (System* s : m_systems) s->onGraphicsSettingsChanged(m_graphics);
}

void Engine::runFrame(float seconds) {
    // The order of a frame (the one place it is written):
    //  1. input: devices polled, widget events delivered (button presses run their bound operations);
    //  2. first-run calls still owed, then every behaviour's onFrame;
    //  3. due repeating timers and routines;
    //  4. as many fixed physics steps as the elapsed time holds, each: onPhysicsStep of every behaviour, one
    //     simulation step, then collision and trigger events (delivered by the physics system); then the draw
    //     poses of interpolated objects, between their last two step poses;
    //  5. drawing of the enabled cameras by depth (from draw poses);
    //  6. GUI pass: every behaviour's onGui, then widgets and labels are drawn and the frame is presented;
    //  7. the requested scene load, if any (the last request of the frame wins).
    //  While paused the game's time stands still (frames of length 0): only the behaviours that run the pause
    //  get onFrame, and there are no timers, routines or physics steps; input, drawing and the GUI go on.
    if (!m_scene) return;
    Scene& scene = *m_scene;
    const bool paused = m_paused;
    if (paused) seconds = 0.0f;
    m_time.frameSeconds = seconds;
    m_time.deltaTime = seconds;
    m_time.time += seconds;
    ++m_time.frameCount;
    m_guiLabels.clear();

    for (System* s : m_systems) s->input(scene);

    scene.runPendingStarts();
    {
        const std::vector<Behaviour*> list = scene.behaviours();
        for (Behaviour* b : list)
            if (b->started() && b->object().activeInHierarchy() && (!paused || b->runsWhilePaused())) b->onFrame();
    }

    if (!paused) runTimersAndRoutines();

    m_physicsAccumulator += seconds;
    // A small tolerance so that 0.02 s of frames gives exactly one step despite rounding.
    while (m_physicsAccumulator + 1e-9 >= Time::kPhysicsStepSeconds && !m_pending) {
        m_physicsAccumulator -= Time::kPhysicsStepSeconds;
        runPhysicsStep();
    }
    if (m_pending) m_physicsAccumulator = 0.0;
    m_time.deltaTime = seconds;
    // Drawing shows interpolated objects between their last two physics states (a step behind the simulation),
    // so that their drawn motion is even whatever the frame rate; see Transform.
    m_time.stepFraction = static_cast<float>(std::clamp(m_physicsAccumulator / Time::kPhysicsStepSeconds, 0.0, 1.0));
    for (Transform* t : scene.interpolated()) t->updateDrawPose(m_time.stepFraction);

    for (System* s : m_systems) s->draw(scene);

    {
        const std::vector<Behaviour*> list = scene.behaviours();
        for (Behaviour* b : list)
            if (b->started() && b->object().activeInHierarchy()) b->onGui();
    }
    for (System* s : m_systems) s->gui(scene);

    applyPendingLoad();
}

std::string Engine::applyPendingLoad() {
    if (!m_pending) return {};
    const Pending p = *m_pending;
    m_pending.reset();
    const std::string err = p.index >= 0 ? loadNow(p.index) : loadNow(p.name);
    if (!err.empty()) {
        m_fatalError = err;
        logLine("scene", "scene load failed: " + err);
    }
    return err;
}

void Engine::runPhysicsStep() {
    Scene& scene = *m_scene;
    m_time.deltaTime = Time::kPhysicsStepSeconds;
    ++m_time.physicsStepCount;
    scene.runPendingStarts();
    for (Transform* t : scene.interpolated()) t->beginPhysicsStep();
    const std::vector<Behaviour*> list = scene.behaviours();
    for (Behaviour* b : list)
        if (b->started() && b->object().activeInHierarchy()) b->onPhysicsStep();
    for (System* s : m_systems) s->physicsStep(scene, Time::kPhysicsStepSeconds);
    for (Transform* t : scene.interpolated()) t->endPhysicsStep();
}

void Engine::runTimersAndRoutines() {
    const double now = m_time.time;
    const std::vector<Behaviour*> list = m_scene->behaviours();
    for (Behaviour* b : list) {
        if (!b->started() || !b->object().activeInHierarchy()) continue;
        // Timers: each due one fires once per frame at most; its next time moves by whole periods.
        for (std::size_t i = 0; i < b->m_timers.size(); ++i) {
            if (b->m_timers[i].nextTime > now + 1e-9) continue;
            const std::string op = b->m_timers[i].op;
            Behaviour::Timer& t = b->m_timers[i];
            // Whole periods at once: a long pause (or a period below the clock's resolution) adds no loop.
            t.nextTime += t.periodSeconds * (std::floor((now + 1e-9 - t.nextTime) / t.periodSeconds) + 1.0);
            if (t.nextTime <= now + 1e-9) t.nextTime = now + t.periodSeconds;
            if (const OpInfo* info = b->typeInfo()->op(op)) info->invoke(b, OpArg::none());
            if (m_pending || !b->object().activeInHierarchy()) break;
        }
        // Routines: resume each due one that did not wait in this frame (one started now waits for its time).
        // A timer or routine may have switched the object off: the rest then waits with it.
        for (std::size_t i = 0; i < b->m_routines.size() && b->object().activeInHierarchy(); ++i)
            if (b->m_routines[i].dueAt(now, m_time.frameCount)) b->m_routines[i].resume();
        std::erase_if(b->m_routines, [](const Routine& r) { return r.done(); });
    }
}

Engine& engine() {
    Engine* e = currentEngine();
    assert(e && "no engine is running");
    return *e;
}
Time& time() { return engine().time(); }
Random& random() { return engine().random(); }
Scene& activeScene() {
    assert(engine().scene() && "no scene is loaded");
    return *engine().scene();
}
int activeSceneBuildIndex() { return engine().scene() ? engine().scene()->buildIndex() : -1; }
bool cheatsEnabled() { return Engine::current() && Engine::current()->options().cheats; }
void loadScene(std::string_view name) { engine().requestLoad(name); }
void setPaused(bool paused) { engine().setPaused(paused); }
bool paused() { return engine().paused(); }
void quitGame() { engine().requestQuit(); }
void loadScene(int buildIndex) { engine().requestLoad(buildIndex); }
Assets& assets() { return engine().assets(); }

void setQualityLevel(int level) {
    GraphicsSettings g = engine().graphics();
    g.qualityLevel = level;
    engine().setGraphics(g);
}

void guiLabel(float x, float y, float width, float height, std::string text, int fontSize) {
    engine().addGuiLabel(GuiLabel{x, y, width, height, std::move(text), fontSize, Color::white(), {}});
}

void guiLabel(float x, float y, float width, float height, std::function<std::string()> format, int fontSize) {
    engine().addGuiLabel(GuiLabel{x, y, width, height, {}, fontSize, Color::white(), std::move(format)});
}

}  // namespace platform

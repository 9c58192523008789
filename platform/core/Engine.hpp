#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

class SceneFile;

/// Frame and physics-step timing of the running game.
struct Time {
    static constexpr float kPhysicsStepSeconds = 0.02f;  ///< Fixed physics step, s.

    double time = 0.0;          ///< Game time since the start of the run, s.
    float deltaTime = 0.0f;     ///< Length of the current frame, s; inside a physics step the step length.
    float frameSeconds = 0.0f;  ///< Length of the current frame, s, also inside physics steps.
    /// How far the frame's time has run past the last physics step, in steps, 0..1 (set after the frame's
    /// steps): interpolated objects are drawn this far from their last step's start pose to its end pose.
    float stepFraction = 0.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
};

/// The random source, seeded once per run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : m_engine(seed) {}
    void seed(std::uint64_t s) { m_engine.seed(s); }
    /// A float in [min, max] (both ends included; min > max is swapped).
    float range(float min, float max);

private:
    std::mt19937_64 m_engine;
};

/// Graphics settings the game sets and the renderer applies at once.
struct GraphicsSettings {
    int qualityLevel = 0;      ///< 0 low, 1 medium, 2 high.
    int vSyncCount = 1;        ///< 0 off, 1 every display refresh, 2 every second refresh.
    int targetFrameRate = -1;  ///< Frames per second the loop aims for; -1 leaves it to vsync.
    bool fullscreen = false;   ///< The window covers the screen (a desktop-sized window); ignored off-screen.
};

/// A text label drawn in the GUI pass, in the 1920×1080 reference frame (y down).
struct GuiLabel {
    float x = 0, y = 0, width = 0, height = 0;  ///< Reference pixels.
    std::string text;
    int fontSize = 28;  ///< Reference pixels.
    Color color = Color::white();
    /// Makes `text` when someone reads the labels (Engine::guiLabels), so that a headless run formats nothing.
    std::function<std::string()> format;
};

/// A backend of the engine: physics, drawing, widgets and input, sound. Each has a null twin for headless runs.
/// Hooks run on the main thread at the points of the frame named in Engine::runFrame.
class System {
public:
    virtual ~System() = default;
    /// The scene's objects and components exist and every field is set; no behaviour has run yet.
    virtual void onSceneBuilt(Scene&) {}
    /// The scene is about to be destroyed.
    virtual void onSceneUnloading(Scene&) {}
    /// Input phase: poll devices, deliver widget events (which run bound operations).
    virtual void input(Scene&) {}
    /// One simulation step of `seconds`, after the behaviours' physics-step hooks; events delivered after it.
    virtual void physicsStep(Scene&, float /*seconds*/) {}
    /// Draw the enabled cameras.
    virtual void draw(Scene&) {}
    /// After the behaviours' GUI hooks: draw widgets and labels, present the frame.
    virtual void gui(Scene&) {}
    /// Graphics settings changed (applied at once).
    virtual void onGraphicsSettingsChanged(const GraphicsSettings&) {}
};

/// Where the engine finds its files and how it runs.
struct EngineOptions {
    std::string scenesDir = "scenes";    ///< Scene files, prefabs, materials.yaml.
    std::vector<std::string> buildList;  ///< Scene names in build order.
    std::uint64_t seed = 1;
    bool cheats = false;  ///< The testers' shortcuts (the garage's admin button) are offered.
};

/// The engine: owns the current scene, the assets, timing, randomness and the systems' order, and runs frames.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine the running game uses: the newest one still alive (null when none is), whatever order the
    /// engines are destroyed in.
    static Engine* current();

    /// Systems run in the order added. Not owned.
    void addSystem(System* system);

    /// Loads materials and checks every scene of the build list, then loads the first. Returns an error message
    /// naming file, line, column and object path, or empty on success. Nothing runs when it fails.
    std::string start();
    /// Starts reading and parsing the build list's scene files on worker threads, so that start() finds them
    /// parsed (the runtime calls it before the window opens, which takes as long). Optional: start() reads any
    /// file not started here itself, and reports a bad one just the same.
    void prefetchScenes();

    /// One frame of `seconds`: the full order is written in the definition.
    void runFrame(float seconds);

    /// Requests a load at the end of the current frame; the last request of a frame wins.
    void requestLoad(std::string_view sceneName);
    void requestLoad(int buildIndex);
    bool loadPending() const { return m_pending.has_value(); }
    /// Carries out the requested load now (the end of a frame does this). Returns an error message or empty;
    /// a failed load also sets fatalError().
    std::string applyPendingLoad();
    /// Loads now (between frames). Returns an error message or empty.
    std::string loadNow(std::string_view sceneName);
    std::string loadNow(int buildIndex);
    /// Set when a requested load failed; the program should stop with this message.
    const std::string& fatalError() const { return m_fatalError; }

    Scene* scene() const { return m_scene.get(); }
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    Assets& assets() { return m_assets; }
    const EngineOptions& options() const { return m_options; }
    const std::vector<System*>& systems() const { return m_systems; }

    const GraphicsSettings& graphics() const { return m_graphics; }
    void setGraphics(const GraphicsSettings& g);

    /// Pauses or resumes the game's time (see runFrame); a scene load resumes it.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    /// The player asked to leave the game: the loop ends after this frame (exit 0). Everything is saved already.
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    /// Labels of the current GUI pass, their texts made.
    std::vector<GuiLabel>& guiLabels();
    void addGuiLabel(GuiLabel label) { m_guiLabels.push_back(std::move(label)); }

    /// Destroys the current scene (the store and systems stay).
    void unload();

private:
    std::string loadFile(const std::string& name, int buildIndex);
    std::string fileFor(const std::string& name) const;
    int indexOf(std::string_view name) const;
    void runPhysicsStep();
    void runTimersAndRoutines();

    struct Pending {
        std::string name;
        int index = -1;
    };

    EngineOptions m_options;
    std::vector<System*> m_systems;
    std::unique_ptr<Scene> m_scene;
    std::vector<std::unique_ptr<SceneFile>> m_files;  ///< Parsed build-list scenes, by build index.
    struct ParsedScene {
        std::unique_ptr<SceneFile> file;
        std::string error;
    };
    std::vector<std::future<ParsedScene>> m_prefetched;  ///< By build index, from prefetchScenes() until start().
    Assets m_assets;
    Time m_time;
    Random m_random;
    GraphicsSettings m_graphics;
    std::vector<GuiLabel> m_guiLabels;
    std::optional<Pending> m_pending;
    std::string m_fatalError;
    double m_physicsAccumulator = 0.0;
    bool m_paused = false;
    bool m_quitRequested = false;
};

// Free functions for game code: the running engine's parts.
Engine& engine();
Time& time();
Random& random();
Scene& activeScene();
int activeSceneBuildIndex();
void loadScene(std::string_view name);
void loadScene(int buildIndex);
/// Pauses or resumes the game's time (the pause menu).
void setPaused(bool paused);
bool paused();
/// Leaves the game at the end of this frame.
void quitGame();
/// True when the game was started with its testers' shortcuts (--cheats, and every scenario script).
bool cheatsEnabled();
/// Graphics quality level 0..2, applied at once.
void setQualityLevel(int level);
/// An immediate-mode label for the current GUI pass (call from onGui), drawn beneath every widget.
void guiLabel(float x, float y, float width, float height, std::string text, int fontSize = 28);
/// The same with its text made by `format` only when the labels are read (drawn, or looked at by a test), in the
/// same frame; what it reads must live until the end of the frame.
void guiLabel(float x, float y, float width, float height, std::function<std::string()> format, int fontSize = 28);

}  // namespace platform

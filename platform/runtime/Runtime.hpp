#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"

namespace platform {

class AudioSystem;
class RenderSystem;
class Store;
class UiSystem;

/// How the game runs: where its files are and which backends it uses.
struct RuntimeOptions {
    bool headless = true;            ///< No window, no GL, no sound device; frames of exactly 1/60 s.
    bool offscreenPictures = false;  ///< Headless but drawn into an off-screen frame (EGL), for pictures.
    bool fullscreen = false;
    std::string rootDir;  ///< Holds scenes/ and assets/.
    std::string dataDir;  ///< Saved progress folder; empty = in memory only (tests).
    std::uint64_t seed = 1;
    bool cheats = false;  ///< Offer the testers' shortcuts (the garage's admin button).
    std::vector<std::string> buildList = {"mainmenu", "modeselect", "roads"};
};

/// The whole engine assembled: the store, the engine and its systems (physics, widgets, drawing, sound).
/// start() and stop() may be repeated (a relaunch of the game).
class Runtime {
public:
    static constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;  ///< Frame length of headless runs, s.

    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Opens the store and starts the game in the first scene. Error message (bad scene file) or empty.
    /// `beforeScenes` runs after the settings files are read and before the first scene is built (a script's
    /// choices of how the ad network answers).
    std::string start(const std::function<void()>& beforeScenes = {});
    /// Quits: destroys the scene and the systems, closes the store.
    void stop();
    /// A fresh run of the game: stop, every static field back to its initial value, materials reloaded, start.
    std::string relaunch(const std::function<void()>& beforeScenes = {});
    bool running() const { return m_engine != nullptr; }
    /// The player closed the window or chose to quit the game.
    bool quitRequested() const;
    /// The last drawn frame, widgets included, as a PNG file. False (logged) when nothing is drawn (headless
    /// without offscreenPictures) or the file cannot be written.
    bool saveFrame(const std::string& path);

    /// One frame of the given length (headless default).
    void frame(float seconds = kHeadlessFrameSeconds);
    /// The windowed loop until the window closes; returns the exit code.
    int runLoop();

    /// The drawing system (window or off-screen frame), null when nothing is drawn: its frame statistics and
    /// read-back, for benchmarks and tools.
    RenderSystem* window() { return m_window; }

    Engine& engine() { return *m_engine; }
    UiSystem& ui() { return *m_ui; }
    /// The store file path (empty in memory).
    std::string storePath() const;
    const RuntimeOptions& options() const { return m_options; }

private:
    std::string createSystems(std::unique_ptr<AudioSystem> audio);

    RuntimeOptions m_options;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<UiSystem> m_ui;
    std::vector<std::unique_ptr<System>> m_systems;
    RenderSystem* m_window = nullptr;  ///< The window's system, when there is one (in m_systems).
    bool m_firstFrameLogged = false;   ///< The start-up time is logged once, at the first drawn frame.
};

/// Registers every engine component type (widgets, drawing, physics, sound...).
void registerEngineTypes();
/// The saved progress's folder: $XDG_DATA_HOME/driftgarage, else ~/.local/share/driftgarage (the home folder from
/// HOME, else from the user database), else driftgarage-data in the working folder. `note` (when given) is set
/// to a sentence naming the folder when it is not the usual one of a set-up environment.
std::string defaultDataDir(std::string* note = nullptr);
/// The log's folder: $XDG_STATE_HOME/driftgarage, else ~/.local/state/driftgarage, with the same fallbacks.
std::string defaultStateDir(std::string* note = nullptr);
/// The folder holding scenes/ and assets/: share/driftgarage of the program's own prefix (found from where the
/// program is, so an installed tree can be moved). Whether it holds them is for hasGameData().
std::string findRootDir(const char* argv0);
/// `rootDir` holds the game's scenes (scenes/mainmenu.yaml).
bool hasGameData(const std::string& rootDir);

}  // namespace platform

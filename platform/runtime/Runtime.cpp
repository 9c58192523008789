#include "platform/runtime/Runtime.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <pwd.h>
#include <unistd.h>

#include "platform/ads/AdSettings.hpp"
#include "platform/ads/Ads.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/Web.hpp"
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {
/// Taken as the program's statics are made, before main: the start-up time runs from here.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
}  // namespace

Runtime::Runtime(RuntimeOptions options) : m_options(std::move(options)) {}

Runtime::~Runtime() { stop(); }

std::string Runtime::storePath() const {
    return m_options.dataDir.empty() ? std::string() : (fs::path(m_options.dataDir) / "progress.db").string();
}

std::string Runtime::start(const std::function<void()>& beforeScenes) {
    stop();
    // The window's SDL subsystems and the sound device start before any thread of the game's (the scene
    // parsers): without a session bus the first fork a helper to look for one, and a sound library may spawn
    // its server; a fork while other threads run can leave the child, and the start with it, waiting for ever.
    // The window takes the subsystems over as it opens.
    if (!m_options.headless) (void)displayProblem();
    auto audio =
        std::make_unique<AudioSystem>(m_options.headless ? AudioSystem::Backend::Null : AudioSystem::Backend::Device);
    // The first of the game's threads: the GL driver loads while the store, texts and systems start.
    if (!m_options.headless) startLoadingGraphicsDriver();
    m_store = Store::open(storePath());
    setCurrentStore(m_store.get());
#ifdef __EMSCRIPTEN__
    if (!m_options.headless) web::syncSavesToBrowserStorage();  // the page's store lives on in IndexedDB
#endif
    EngineOptions eo;
    eo.scenesDir = (fs::path(m_options.rootDir) / "scenes").string();
    eo.buildList = m_options.buildList;
    eo.seed = m_options.seed;
    eo.cheats = m_options.cheats;
    m_engine = std::make_unique<Engine>(eo);
    m_engine->prefetchScenes();
    GraphicsSettings graphics;
    graphics.fullscreen = m_options.fullscreen;  // the window opens as asked; the settings may change it later
    m_engine->setGraphics(graphics);
    m_ui = std::make_unique<UiSystem>();
    m_engine->addSystem(m_ui.get());
    // The texts of every language, before the window chooses its fonts (they must have every letter of them)
    // and before any widget shows one; a new run of the game starts in English.
    std::string err = messages().load((fs::path(m_options.rootDir) / "assets" / "lang").string());
    if (err.empty()) err = createSystems(std::move(audio));
    for (auto& s : m_systems) m_engine->addSystem(s.get());
    if (err.empty())
        err = loadClips(m_engine->assets(), (fs::path(eo.scenesDir) / "clips.yaml").string(), m_options.rootDir);
    // Before the scenes are built: the banner takes its game id from the settings when it is made.
    if (err.empty()) err = ads::loadAdSettings((fs::path(eo.scenesDir) / "ads.yaml").string());
    ads::network().reset();  // a new run of the game: nothing requested yet
    if (err.empty() && beforeScenes) beforeScenes();
    if (err.empty()) err = m_engine->start();
    if (!err.empty()) stop();
    return err;
}

std::string Runtime::createSystems(std::unique_ptr<AudioSystem> audio) {
    // In the order of their hooks within each phase: ads deliver their events in the input phase; animation
    // before drawing so that the frame shows the pose of its own time; the window last (it presents).
    m_systems.push_back(std::make_unique<ads::AdsSystem>());
    m_systems.push_back(std::make_unique<PhysicsSystem>());
    m_systems.push_back(std::make_unique<AnimationSystem>());
    m_systems.push_back(std::move(audio));
    m_window = nullptr;
    if (m_options.headless && !m_options.offscreenPictures) return {};
    WindowOptions wo;
    wo.offscreen = m_options.headless;
    wo.fullscreen = m_options.fullscreen;
    wo.assetsDir = (fs::path(m_options.rootDir) / "assets").string();
    wo.ui = m_ui.get();
    std::string err;
    auto window = createWindowSystems(wo, err);
    if (!err.empty()) return "cannot open the game's window: " + err;
    for (auto& s : window) {
        if (auto* r = dynamic_cast<RenderSystem*>(s.get())) m_window = r;
        m_systems.push_back(std::move(s));
    }
    return {};
}

void Runtime::stop() {
    finishLoadingGraphicsDriver();  // a start that stopped before its window opened
    m_engine.reset();
    m_window = nullptr;
    m_systems.clear();
    m_ui.reset();
    if (m_store) {
        setCurrentStore(nullptr);
        m_store.reset();
    }
}

std::string Runtime::relaunch(const std::function<void()>& beforeScenes) {
    stop();
    Registry::instance().resetStatics();
    input().reset();
    return start(beforeScenes);
}

bool Runtime::quitRequested() const {
    return (m_window && m_window->quitRequested()) || (m_engine && m_engine->quitRequested());
}

bool Runtime::saveFrame(const std::string& path) {
    Image frame;
    std::string err;
    if (!m_window || !m_window->readFrame(frame)) {
        logLine("render",
                "no picture of the frame: " + std::string(m_window ? "nothing drawn yet" : "nothing is drawn"));
        return false;
    }
    if (!writeFileBytes(path, encodePng(frame), err)) {
        logLine("render", err);
        return false;
    }
    return true;
}

void Runtime::frame(float seconds) {
    if (!m_engine) return;
    m_engine->runFrame(seconds);
    if (m_window && !m_firstFrameLogged) {
        m_firstFrameLogged = true;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
        logLine("game", "first frame drawn " + std::to_string(ms.count()) + " ms after the program started");
    }
}

int Runtime::runLoop() {
    using clock = std::chrono::steady_clock;
#ifdef __EMSCRIPTEN__
    // In the browser the page's animation frames drive the game; each frame is as long as the time since the
    // last one. The browser never gives the thread back, so this does not return.
    if (m_window) {
        web::runFrames(
            [this](float seconds) {
                if (!m_engine || !m_engine->fatalError().empty()) return false;
                frame(seconds);
                return true;
            },
            [this] { return m_engine ? m_engine->graphics().targetFrameRate : 0; });
    }
#endif
    if (!m_window) {
        // Headless without a script: fixed frames at real time, until interrupted.
        auto next = clock::now();
        while (m_engine && m_engine->fatalError().empty() && !m_engine->quitRequested()) {
            frame(kHeadlessFrameSeconds);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    } else {
        // Windowed: each frame is as long as the last one really took (vsync and the frame limiter pace it),
        // capped so that a stall (a dragged window) does not make the physics catch up for seconds.
        constexpr double kMaxFrameSeconds = 0.1;
        auto last = clock::now();
        frame(kHeadlessFrameSeconds);
        while (m_engine && m_engine->fatalError().empty() && !m_window->quitRequested() && !m_engine->quitRequested()) {
            const auto now = clock::now();
            const double dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
            last = now;
            frame(static_cast<float>(dt));
        }
    }
    return m_engine && !m_engine->fatalError().empty() ? 1 : 0;
}

void registerEngineTypes() {
    registerUi();
    registerRender();
    registerPhysics();
    registerAudio();
    registerAnim();
}

namespace {

/// The player's home folder: $HOME, else the one the user database gives (`user` then names the user); empty
/// when neither says.
std::string homeFolder(std::string& user) {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        user = entry->pw_name ? entry->pw_name : "";
        return entry->pw_dir;
    }
    return {};
}

/// `$<xdgVariable>/driftgarage`, else `<home>/<underHome>/driftgarage`, else `<working folder>/<last>`. `note`
/// says why when neither the variable nor HOME chose it.
std::string xdgFolder(const char* xdgVariable, const char* underHome, const char* last, std::string* note) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return (fs::path(xdg) / "driftgarage").string();
    std::string user;
    const std::string home = homeFolder(user);
    const std::string unset = std::string("neither ") + xdgVariable + " nor HOME is set";
    if (!home.empty()) {
        if (note && !user.empty()) *note = unset + ", so it is in the home folder of user " + user;
        return (fs::path(home) / underHome / "driftgarage").string();
    }
    std::error_code ec;
    if (note) *note = unset + " and the user has no home folder, so it is in the folder the game was started from";
    return (fs::current_path(ec) / last).string();
}

}  // namespace

std::string defaultDataDir(std::string* note) {
    return xdgFolder("XDG_DATA_HOME", ".local/share", "driftgarage-data", note);
}

std::string defaultStateDir(std::string* note) {
    return xdgFolder("XDG_STATE_HOME", ".local/state", "driftgarage-state", note);
}

std::string findRootDir(const char* argv0) {
    // Only the program's own prefix: a copied or badly packaged binary must not find scenes of some source tree
    // on the machine that built it. A build tree mirrors the installed layout (its share/driftgarage links to
    // the sources), so the same rule serves it.
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    return (exe.parent_path() / DG_DATA_FROM_BIN).lexically_normal().string();
}

bool hasGameData(const std::string& rootDir) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(rootDir) / "scenes" / "mainmenu.yaml", ec);
}

}  // namespace platform

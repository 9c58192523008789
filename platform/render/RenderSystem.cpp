#include "platform/render/RenderSystem.hpp"

#include <SDL.h>
#include "platform/render/Gl.hpp"
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <cfloat>
#include <chrono>
#include <optional>
#include <cmath>
#include <set>
#include <system_error>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/GuiRenderer.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/OnScreenControls.hpp"
#include "platform/ui/PointerMap.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

namespace {

constexpr int kMousePointer = -1;        ///< Pointer id of the mouse; fingers use their SDL finger ids.
constexpr float kStickDeadZone = 0.18f;  ///< Share of a stick's travel that reads as centred.
/// What the window starts of SDL: the video driver, controllers and the event queue.
constexpr Uint32 kWindowSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

std::optional<Key> keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_s: return Key::S;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_F12: return Key::F12;
        case SDLK_p: return Key::P;
        default: return std::nullopt;
    }
}

float stick(Sint16 v) {
    const float f = std::max(-1.0f, static_cast<float>(v) / 32767.0f);
    if (std::abs(f) < kStickDeadZone) return 0.0f;
    return (f - std::copysign(kStickDeadZone, f)) / (1.0f - kStickDeadZone);
}

}  // namespace

struct RenderSystem::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    OffscreenContext offscreen;
    bool sdlVideo = false;
    bool sdlImgui = false;
    bool open = false;
    bool quit = false;
    int width = 0, height = 0;
    int windowedWidth = 0, windowedHeight = 0;  ///< Window size before the last switch to full screen, px.
    std::unique_ptr<GlRenderer> renderer = std::make_unique<GlRenderer>();
    std::unique_ptr<GuiRenderer> gui = std::make_unique<GuiRenderer>();
    OnScreenRouter router;
    GraphicsSettings settings;
    std::set<SDL_Keycode> heldKeys;
    bool padBrakeHeld = false;  ///< A controller's A button was down at the last poll.
    bool padStartHeld = false;  ///< A controller's Start button was down at the last poll.
    std::vector<SDL_GameController*> controllers;
    std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastGui = std::chrono::steady_clock::now();
    FrameStats stats;
    bool drewThisFrame = false;
    struct Pointer {
        float x, y;
        bool down;
    };
    std::optional<Pointer> pendingPointer;  ///< Off-screen: the pointer set for the next input phase.
    bool pointerDown = false;
    // The mouse as the window's events left it, for the widgets: SDL's polled mouse state does not follow
    // every pointer (a held button can read as up, a captured pointer in screen coordinates), so the GUI is fed
    // from the events themselves. A press and release within one frame still shows the press for a frame.
    float mouseX = -FLT_MAX, mouseY = -FLT_MAX;  ///< Drawable px; -FLT_MAX: no pointer over the window.
    bool mouseHeld = false;
    bool mousePressedSinceGui = false;

    void makeCurrent() {
        if (window) {
            if (SDL_GL_GetCurrentContext() != glContext) SDL_GL_MakeCurrent(window, glContext);
        } else {
            offscreen.makeCurrent();
        }
    }

    void applySettings(const GraphicsSettings& g) {
        settings = g;
        renderer->setSettings(g);
        if (window) {
            makeCurrent();
            // Every second refresh where the driver can; else every refresh.
            const int want = g.vSyncCount <= 0 ? 0 : std::min(g.vSyncCount, 2);
            if (SDL_GL_SetSwapInterval(want) != 0 && want > 1) SDL_GL_SetSwapInterval(1);
            if (g.fullscreen != isFullscreen()) {
                if (g.fullscreen) SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
                if (SDL_SetWindowFullscreen(window, g.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
                    logLine("render", std::string("cannot change the window mode: ") + SDL_GetError());
                // Without a window manager the window keeps the screen's size: give it back its own.
                if (!g.fullscreen && windowedWidth > 0) SDL_SetWindowSize(window, windowedWidth, windowedHeight);
                SDL_GL_GetDrawableSize(window, &width, &height);
            }
        }
    }

    bool isFullscreen() const { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    /// Alt+Enter and F11: through the engine's settings, so that the game sees (and keeps) the new mode.
    void toggleFullscreen() {
        GraphicsSettings g = Engine::current() ? Engine::current()->graphics() : settings;
        g.fullscreen = !isFullscreen();
        if (Engine* e = Engine::current()) e->setGraphics(g);
        else applySettings(g);
    }

    /// The window's units and the drawable's pixels now (they differ on a high-DPI screen or browser page).
    PointerMap pointerMap() const {
        PointerMap m;
        m.drawableWidth = width;
        m.drawableHeight = height;
        m.windowWidth = width;
        m.windowHeight = height;
        if (window) SDL_GetWindowSize(window, &m.windowWidth, &m.windowHeight);
        return m;
    }

    /// Drawable px as reference px.
    void toReference(float px, float py, float& rx, float& ry) const {
        pointerMap().drawableToReference(px, py, rx, ry);
    }

    void handle(const SDL_Event& e, Scene& scene) {
        const bool typing = gui->wantsKeyboard();
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    SDL_GL_GetDrawableSize(window, &width, &height);
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && !mouseHeld) mouseX = mouseY = -FLT_MAX;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    for (SDL_Keycode k : heldKeys)
                        if (auto key = keyOf(k)) platform::input().keyUp(*key);
                    heldKeys.clear();
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat || typing) break;
                heldKeys.insert(e.key.keysym.sym);
                if (auto key = keyOf(e.key.keysym.sym)) platform::input().keyDown(*key);
                if ((e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) || e.key.keysym.sym == SDLK_F11)
                    toggleFullscreen();
                break;
            case SDL_KEYUP:
                heldKeys.erase(e.key.keysym.sym);
                if (auto key = keyOf(e.key.keysym.sym)) platform::input().keyUp(*key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    controllers.push_back(c);
                    logLine("input", std::string("game controller connected: ") + SDL_GameControllerName(c));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = controllers.begin(); it != controllers.end(); ++it)
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        controllers.erase(it);
                        break;
                    }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                trackMouse(e);
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events below
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
                const PointerMap m = pointerMap();
                float dx = 0, dy = 0, rx, ry;
                m.eventToDrawable(e, dx, dy);
                m.drawableToReference(dx, dy, rx, ry);
                if (e.type == SDL_MOUSEMOTION) router.pointerMove(kMousePointer, rx, ry);
                else if (e.type == SDL_MOUSEBUTTONDOWN) router.pointerDown(scene, kMousePointer, rx, ry);
                else router.pointerUp(kMousePointer);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const PointerMap m = pointerMap();
                float dx = 0, dy = 0, rx, ry;
                m.eventToDrawable(e, dx, dy);
                m.drawableToReference(dx, dy, rx, ry);
                const int id = static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
                if (e.type == SDL_FINGERDOWN) router.pointerDown(scene, id, rx, ry);
                else if (e.type == SDL_FINGERMOTION) router.pointerMove(id, rx, ry);
                else router.pointerUp(id);
                break;
            }
            default: break;
        }
    }

    void trackMouse(const SDL_Event& e) {
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return;
        pointerMap().eventToDrawable(e, mouseX, mouseY);
        if (e.type != SDL_MOUSEMOTION) {
            mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
            if (mouseHeld) mousePressedSinceGui = true;
        }
    }

    void publishDeviceAxes() {
        auto held = [&](SDL_Keycode a, SDL_Keycode b) { return heldKeys.count(a) || heldKeys.count(b); };
        const float kh = (held(SDLK_RIGHT, SDLK_d) ? 1.0f : 0.0f) - (held(SDLK_LEFT, SDLK_a) ? 1.0f : 0.0f);
        // S takes the screenshot, so reversing is on Down only.
        const float kv = (held(SDLK_UP, SDLK_w) ? 1.0f : 0.0f) - (heldKeys.count(SDLK_DOWN) ? 1.0f : 0.0f);
        platform::input().setRaw("keyboard", "Horizontal", kh);
        platform::input().setRaw("keyboard", "Vertical", kv);
        float ch = 0, cv = 0;
        bool padBrake = false, padStart = false;
        for (SDL_GameController* c : controllers) {
            padBrake = padBrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
            padStart = padStart || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START);
            float h = stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
            if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) h = -1;
            if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) h = 1;
            // Triggers drive and reverse; without them the stick's up and down do.
            const float rt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f;
            const float lt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / 32767.0f;
            float v = rt - lt;
            if (std::abs(v) < 0.05f) v = -stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
            if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) v = 1;
            if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) v = -1;
            if (std::abs(h) > std::abs(ch)) ch = h;
            if (std::abs(v) > std::abs(cv)) cv = v;
        }
        platform::input().setRaw("controller", "Horizontal", ch);
        platform::input().setRaw("controller", "Vertical", cv);
        // The pad's A button is the brake, as Space is on the keyboard (the brake button's shortcut).
        if (padBrake != padBrakeHeld && !heldKeys.count(SDLK_SPACE)) {
            if (padBrake) platform::input().keyDown(Key::Space);
            else platform::input().keyUp(Key::Space);
        }
        padBrakeHeld = padBrake;
        if (padStart != padStartHeld) {
            if (padStart) platform::input().keyDown(Key::Start);
            else platform::input().keyUp(Key::Start);
        }
        padStartHeld = padStart;
    }
};

RenderSystem::RenderSystem(WindowOptions options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = std::move(options);
}

RenderSystem::~RenderSystem() {
    Impl& d = *m_impl;
    if (d.open) {
        d.makeCurrent();
        setWindowRenderer(nullptr, nullptr, nullptr);
    }
    if (d.sdlImgui) {
        d.gui->makeCurrent();
        ImGui_ImplSDL2_Shutdown();
    }
    // The GL objects go with their context: destroy the drawing parts while it is still current.
    if (d.open) d.makeCurrent();
    d.gui.reset();
    d.renderer.reset();
    for (SDL_GameController* c : d.controllers) SDL_GameControllerClose(c);
    if (d.glContext) SDL_GL_DeleteContext(d.glContext);
    if (d.window) SDL_DestroyWindow(d.window);
    if (d.sdlVideo) SDL_QuitSubSystem(kWindowSubsystems);
}

namespace {

/// displayProblem() found a display and left the window's subsystems started for the window that opens next.
bool g_displayCheckedVideo = false;

/// The GL driver loading on a worker (startLoadingGraphicsDriver); joined before any other SDL video call.
std::thread g_driverLoader;
/// The worker's SDL_GL_LoadLibrary succeeded: one hold on the driver to let go of once the window has its own.
bool g_driverHeld = false;

/// Why no window can be shown, from what the environment names.
std::string noDisplay() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return "no display to open the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    std::string named = x11 && *x11 ? std::string("DISPLAY=") + x11 : "";
    if (wayland && *wayland) named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
    return "cannot reach the display (" + named + ") to open the game's window on";
}

/// Before the window's subsystems start: controllers are read while the window is in the background, and a
/// finger also moves the mouse pointer.
void setWindowHints() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
}

/// Without XDG_RUNTIME_DIR no Wayland display can be reached (its socket lives there), and the library only
/// prints an error of its own on trying: leave it out of SDL's tries unless the player named a driver. The
/// browser has its own single driver and no such folder.
void skipUnreachableWayland() {
    if (kBrowser) return;
    const char* runtimeDir = SDL_getenv("XDG_RUNTIME_DIR");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool absoluteSocket = wayland && wayland[0] == '/';
    if (SDL_getenv("SDL_VIDEODRIVER") || (runtimeDir && *runtimeDir) || absoluteSocket) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
}

/// SDL has started its video: empty when the driver it took shows a window to someone, else why not.
std::string videoDriverProblem() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return {};
    // Asked for by name (tests and tools may draw unseen on purpose): a comma-separated list, as SDL reads it.
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    for (std::string list = wanted ? wanted : "", item; !list.empty();) {
        const auto comma = list.find(',');
        item = list.substr(0, comma);
        list = comma == std::string::npos ? "" : list.substr(comma + 1);
        if (SDL_strcasecmp(item.c_str(), driver.c_str()) == 0) return {};
    }
    return noDisplay();
}

}  // namespace

std::string displayProblem() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    setWindowHints();
    skipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return noDisplay();
    std::string problem = videoDriverProblem();
    if (!problem.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return problem;
    }
    // A usable display stays open for the window that comes next: starting the video driver again costs
    // 50-70 ms of the start (the display connection, its input method and compose tables). The controllers
    // start here too: like the video driver they may fork a helper as they start, which must come before the
    // game starts threads of its own (Runtime::start).
    if (g_displayCheckedVideo || SDL_InitSubSystem(kWindowSubsystems) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {};  // the window starts what it needs itself, and says so if it cannot
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // held once, by the window's own set
    g_displayCheckedVideo = true;
    return {};
#endif
}

void startLoadingGraphicsDriver() {
#ifndef __EMSCRIPTEN__
    if (!g_displayCheckedVideo || g_driverLoader.joinable() || g_driverHeld) return;
    try {
        g_driverLoader = std::thread([] { g_driverHeld = SDL_GL_LoadLibrary(nullptr) == 0; });
    } catch (const std::system_error&) {
        // No thread to be had: the window loads the driver itself.
    }
#endif
}

namespace {
void waitForGraphicsDriver() {
    if (g_driverLoader.joinable()) g_driverLoader.join();
}
}  // namespace

void finishLoadingGraphicsDriver() {
    waitForGraphicsDriver();
    if (g_driverHeld) SDL_GL_UnloadLibrary();
    g_driverHeld = false;
}

std::string RenderSystem::open() {
    Impl& d = *m_impl;
    if (d.open) return {};
    d.width = std::max(1, d.options.width);
    d.height = std::max(1, d.options.height);
    d.renderer->setAssetsDir(d.options.assetsDir);
    if (d.options.offscreen) {
        if (std::string err = d.offscreen.create(d.options.gles); !err.empty()) return "off-screen drawing: " + err;
    } else {
        // While the GL driver loads on its worker: the CPU side of the first frame (fonts, glyph atlases).
        d.renderer->prepare();
        if (d.options.fullscreen) d.gui->prepare(d.options.assetsDir, 0, 0);  // its size is known once it opens
        else d.gui->prepare(d.options.assetsDir, d.width, d.height);
        waitForGraphicsDriver();  // SDL's video calls from one thread at a time
        setWindowHints();
        skipUnreachableWayland();
        if (SDL_InitSubSystem(kWindowSubsystems) != 0) return std::string("cannot start SDL video: ") + SDL_GetError();
        d.sdlVideo = true;
        if (g_displayCheckedVideo) {
            // The window's own start of the subsystems now holds them; the display check's hold is let go.
            SDL_QuitSubSystem(kWindowSubsystems);
            g_displayCheckedVideo = false;
        }
        if (std::string err = videoDriverProblem(); !err.empty()) return err;
#ifdef __EMSCRIPTEN__
        // The browser's WebGL 2 is OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own frame with depth
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (d.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        d.window = SDL_CreateWindow(d.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, d.width,
                                    d.height, flags);
        finishLoadingGraphicsDriver();  // the window holds the driver now (or failed, and says why)
        if (!d.window) return std::string("cannot open the window: ") + SDL_GetError();
        d.glContext = SDL_GL_CreateContext(d.window);
        if (!d.glContext) return std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_GL_MakeCurrent(d.window, d.glContext);
        SDL_GL_GetDrawableSize(d.window, &d.width, &d.height);
        SDL_SetWindowMinimumSize(d.window, 480, 270);
    }
    const bool gles = !gl::isDesktop();
    if (gl::version() < (gles ? 30 : 33))
        return std::string(gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed; the driver offers " +
               std::to_string(gl::version() / 10) + "." + std::to_string(gl::version() % 10);
    if (std::string err = d.renderer->init(gles); !err.empty()) return err;
    if (std::string err = d.gui->init(gles, d.options.assetsDir); !err.empty()) return err;
    if (d.window) {
        d.gui->makeCurrent();
        ImGui_ImplSDL2_InitForOpenGL(d.window, d.glContext);
        d.sdlImgui = true;
    }
    if (const Engine* e = Engine::current()) d.applySettings(e->graphics());
    else d.applySettings(GraphicsSettings{});
    setWindowRenderer(
        d.renderer.get(), [](void* impl) { static_cast<Impl*>(impl)->makeCurrent(); }, &d);
    d.open = true;
    logLine("render", std::string(d.window ? "window" : "off-screen frame") + " " + std::to_string(d.width) + "x" +
                          std::to_string(d.height) + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return {};
}

bool RenderSystem::isOpen() const { return m_impl->open; }
bool RenderSystem::quitRequested() const { return m_impl->quit; }
int RenderSystem::width() const { return m_impl->width; }
int RenderSystem::height() const { return m_impl->height; }
const FrameStats& RenderSystem::stats() const { return m_impl->stats; }

void RenderSystem::resize(int width, int height) {
    if (m_impl->window) return;
    m_impl->width = std::max(1, width);
    m_impl->height = std::max(1, height);
}

void RenderSystem::onSceneBuilt(Scene&) {
    if (const Engine* e = Engine::current()) m_impl->applySettings(e->graphics());
}

void RenderSystem::onSceneUnloading(Scene&) {
    Impl& d = *m_impl;
    d.router.clear();
    if (!d.open) return;
    d.makeCurrent();
    d.renderer->sceneUnloading();
}

void RenderSystem::onGraphicsSettingsChanged(const GraphicsSettings& settings) { m_impl->applySettings(settings); }

void RenderSystem::input(Scene& scene) {
    Impl& d = *m_impl;
    if (!d.open) return;
    if (d.window) {
        d.gui->makeCurrent();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            d.handle(e, scene);
        }
        d.publishDeviceAxes();
    } else if (d.pendingPointer) {
        float rx, ry;
        d.toReference(d.pendingPointer->x, d.pendingPointer->y, rx, ry);
        if (d.pendingPointer->down && !d.pointerDown) d.router.pointerDown(scene, kMousePointer, rx, ry);
        else if (d.pendingPointer->down) d.router.pointerMove(kMousePointer, rx, ry);
        else if (d.pointerDown) d.router.pointerUp(kMousePointer);
        d.pointerDown = d.pendingPointer->down;
        d.pendingPointer.reset();
    }
    d.router.tick(scene, engine().time().frameSeconds);
}

void RenderSystem::draw(Scene& scene) {
    Impl& d = *m_impl;
    if (!d.open) return;
    d.makeCurrent();
    d.renderer->beginFrame(d.width, d.height);
    d.renderer->drawCameras(scene);
    d.drewThisFrame = true;
}

void RenderSystem::gui(Scene& scene) {
    Impl& d = *m_impl;
    if (!d.open) return;
    d.makeCurrent();
    if (!d.drewThisFrame) {
        d.renderer->beginFrame(d.width, d.height);
        d.renderer->drawCameras(scene);
    }
    d.drewThisFrame = false;
    d.renderer->endScene();
    const auto t0 = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(t0 - d.lastGui).count();
    d.lastGui = t0;
    if (d.window) {
        d.gui->makeCurrent();
        ImGui_ImplSDL2_NewFrame();
        d.gui->setPointer(d.mouseX, d.mouseY, d.mouseHeld || d.mousePressedSinceGui);
        d.mousePressedSinceGui = false;
    }
    d.gui->frame(scene, engine().guiLabels(), d.width, d.height, seconds, d.options.ui);
    d.stats = d.renderer->stats();
    d.stats.guiMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    d.stats.drawCalls += d.gui->drawCalls();
    if (d.window) {
        d.renderer->blitScreenTo(0);
        SDL_GL_SwapWindow(d.window);
    }
    // Frame limiter: wait out the rest of the frame when a target rate is set. Not in the browser, whose main
    // thread must never sleep: there its frame loop skips the browser's frames that come too early.
    if (d.settings.targetFrameRate > 0 && !kBrowser) {
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / d.settings.targetFrameRate));
        const auto next = d.lastPresent + period;
        if (next > std::chrono::steady_clock::now()) std::this_thread::sleep_until(next);
        d.lastPresent = std::max(next, std::chrono::steady_clock::now() - period);
    } else {
        d.lastPresent = std::chrono::steady_clock::now();
    }
}

void RenderSystem::setPointer(float x, float y, bool down) {
    Impl& d = *m_impl;
    if (d.window || !d.open) return;
    d.gui->setPointer(x, y, down);
    d.pendingPointer = Impl::Pointer{x, y, down};
}

bool RenderSystem::readFrame(Image& out) {
    Impl& d = *m_impl;
    if (!d.open) return false;
    d.makeCurrent();
    std::string error;
    return d.renderer->read(nullptr, 0, 0, d.renderer->screenWidth(), d.renderer->screenHeight(), out, error);
}

std::vector<std::unique_ptr<System>> createWindowSystems(const WindowOptions& options, std::string& error) {
    std::vector<std::unique_ptr<System>> out;
    auto rs = std::make_unique<RenderSystem>(options);
    error = rs->open();
    if (!error.empty()) return out;
    out.push_back(std::move(rs));
    return out;
}

}  // namespace platform

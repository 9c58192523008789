/*
 * Plays the game by itself through its own widgets and input axes: garage, customizing, controls,
 * a drive, and back. The run is one fixed sequence, where each press relies on the screen the
 * earlier ones opened, and game time passes only while the helpers run frames. Once the runtime
 * stops, quits or reports a fatal error, the helpers do nothing, so the rest of the sequence falls
 * through quickly. A missing button or slider is reported and turns the exit code to 1, but does
 * not end the run.
 */
#include "app/Demo.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "driving/CarControl.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace fs = std::filesystem;

namespace game {

namespace {

/// Plays the attract mode on a started runtime. Each step looks its objects up by path or by component, so a
/// scene that lacks one is reported and that step skipped.
class Demo {
public:
    // The runtime is held by reference and must outlive this object.
    Demo(platform::Runtime& rt, std::string shotsDir, bool realTime)
        : m_rt(rt), m_shotsDir(std::move(shotsDir)), m_realTime(realTime) {}

    // Only press and slide set m_failed; a missing car or picture is printed but still leaves the
    // result 0.
    int run() {
        say("garage: " + std::to_string(PlayerPrefsManager::money) + " coins");
        seconds(1.0);
        shot("garage");
        customize();
        press("/Canvas/UiEdit/SettingsButton");
        seconds(0.6);
        press("/Canvas/SettingsPanel/ControlsButton");
        seconds(0.6);
        shot("controls");
        press("/Canvas/PanelControls/ArrowButtonsButton");
        seconds(0.4);
        press("/Canvas/SettingsPanel/Exit");
        seconds(0.4);
        press("/Canvas/UiEdit/PlayButton");
        seconds(1.0);
        shot("modeselect");
        press("/Canvas/DriftButton");
        seconds(0.5);
        drive();
        press("/Canvas/QuitButton");
        seconds(1.0);
        say("back in the garage: " + std::to_string(PlayerPrefsManager::money) + " coins");
        return m_failed ? 1 : 0;
    }

private:
    void say(const std::string& text) { std::printf("demo: %s\n", text.c_str()); }

    bool stopped() const { return !m_rt.running() || !m_rt.engine().fatalError().empty() || m_rt.quitRequested(); }

    /// Runs frames for `s` seconds of game time, calling `each` before every frame.
    void seconds(double s, const std::function<void()>& each = {}) {
        using clock = std::chrono::steady_clock;
        // Adding 0.5 before the cast rounds to the nearest frame. At 1/60 s a frame, 0.4 s is 24
        // frames, even if the division comes out as 23.999.
        const int frames = static_cast<int>(s / platform::Runtime::kHeadlessFrameSeconds + 0.5);
        auto next = clock::now();
        for (int i = 0; i < frames && !stopped(); ++i) {
            if (each) each();
            m_rt.frame();
            if (m_realTime) {
                // The deadline moves on from the previous deadline, not from now, so time spent
                // inside frame() is taken out of the sleep and small delays do not add up. When a
                // frame is late, sleep_until returns at once.
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        }
    }

    void press(const std::string& path) {
        if (stopped()) return;
        platform::Object* o = m_rt.engine().scene()->findByPath(path);
        platform::Button* b = o ? o->getComponent<platform::Button>() : nullptr;
        if (!b || !b->usable()) {
            say("no usable button at " + path + " in \"" + m_rt.engine().scene()->name() + "\"; skipped");
            m_failed = true;
            return;
        }
        // The raw pointer is looked up just before queueing, with no frame in between that could
        // change the scene. The frame that follows lets the click take effect before the next step
        // looks for its own button.
        m_rt.ui().queue([b] { b->click(); });
        m_rt.frame();
    }

    /// Customize mode: each tool with a preview, then home, which takes the unbought previews back.
    void customize() {
        press("/Canvas/UiEdit/CustomizeButton");
        seconds(0.4);
        press("/Canvas/PanelEdit/PaintButton");
        press("/Canvas/ColorTool/Red");
        seconds(0.4);
        shot("paint");
        press("/Canvas/PanelEdit/RimsButton");
        press("/Canvas/DiskPanel/Rim3");
        seconds(0.4);
        shot("rims");
        press("/Canvas/PanelEdit/SpoilerButton");
        press("/Canvas/SpoilerPanel/Spoiler2");
        seconds(0.4);
        shot("spoiler");
        press("/Canvas/PanelEdit/StanceButton");
        // The value is queued like a click, so the slider reacts as it would to a player and the
        // stance picture shows the result.
        slide("/Canvas/PeredokPanel/Slider", 6.0f);
        seconds(0.4);
        shot("stance");
        press("/Canvas/PanelEdit/PlateButton");
        seconds(0.4);
        shot("plate");
        press("/Canvas/PanelEdit/HomeButton");
        seconds(0.6);
    }

    void slide(const std::string& path, float value) {
        if (stopped()) return;
        platform::Object* o = m_rt.engine().scene()->findByPath(path);
        platform::Slider* s = o ? o->getComponent<platform::Slider>() : nullptr;
        // Unlike a button, a slider is tested only for being active in the hierarchy.
        if (!s || !o->activeInHierarchy()) {
            say("no slider at " + path + "; skipped");
            m_failed = true;
            return;
        }
        m_rt.ui().queue([s, value] { s->slide(value); });
        m_rt.frame();
    }

    void shot(const std::string& name) {
        if (stopped()) return;
        const std::string file = (fs::path(m_shotsDir) / ("demo-" + name + ".png")).string();
        if (m_rt.saveFrame(file)) {  // the whole frame, widgets included
            say("picture: " + file);
            return;
        }
        // Reached only when the whole frame could not be saved; this picture is taken from a
        // single camera instead.
        platform::Camera* cam = platform::Camera::main();
        // Among enabled, active cameras the greatest depth wins, and a tie goes to the later one:
        // depths 1, 0, 1 pick the third.
        if (!cam) {
            // The driving scene shows its car through cameras that are not tagged: take the last enabled one.
            for (platform::Camera* c : m_rt.engine().scene()->componentsOfType<platform::Camera>())
                if (c->enabled && c->object().activeInHierarchy() && (!cam || c->depth >= cam->depth)) cam = c;
        }
        const std::string path = (fs::path(m_shotsDir) / ("demo-" + name + ".png")).string();
        if (cam && platform::takeScreenshot(cam, path)) say("picture: " + path);
        else say("no picture of " + name + " (see the log)");
    }

    // Returns the first car whose object is active, or null when there is none, which callers must
    // handle.
    CarControl* car() {
        for (CarControl* c : m_rt.engine().scene()->componentsOfType<CarControl>())
            if (c->object().activeInHierarchy()) return c;
        return nullptr;
    }

    platform::Button* brakeButton() {
        platform::Object* o = m_rt.engine().scene()->find("brake");
        return o ? o->getComponent<platform::Button>() : nullptr;
    }

    void drive() {
        if (!car()) {
            say("the driving scene holds no car yet; no drive");
            return;
        }
        // Kept so that the closing line can report only the coins gained during this drive.
        const int coinsBefore = PlayerPrefsManager::money;
        // The car and the brake are looked up anew every frame: a fall off the map reloads the scene.
        std::optional<platform::Vec3> last;
        double distance = 0.0;
        float topSpeed = 0.0f;
        // Runs before each frame and adds the straight line from the last position.
        auto track = [&] {
            CarControl* c = car();
            if (!c) return;
            const platform::Vec3 p = c->transform().position();
            // A step of 50 or more is a jump, such as the car being put back after a scene reload,
            // and is not counted. The position is still stored, so measuring goes on from the new
            // place.
            if (last && platform::distance(p, *last) < 50.0f) distance += platform::distance(p, *last);
            last = p;
            topSpeed = std::max(topSpeed, c->speed);
        };
        auto brake = [this](bool down) {
            platform::Button* b = brakeButton();
            if (!b) return;
            // The button is looked up again inside the queued call instead of being captured,
            // since the scene may have been reloaded by the time it runs.
            m_rt.ui().queue([this, down] {
                if (platform::Button* now = brakeButton()) {
                    if (down) now->press();
                    else now->release(false);
                }
            });
        };
        platform::Input& in = platform::input();
        // The override stays in force across frames, so the throttle is held through the straight
        // and all the slides until it is cleared below.
        in.setOverride("Vertical", 1.0f);
        seconds(4.0, track);
        shot("drive");
        for (int slide = 0; slide < 3 && !stopped(); ++slide) {
            // Steers 1, -1, 1 over the three slides, so the car swings to alternate sides.
            in.setOverride("Horizontal", slide % 2 == 0 ? 1.0f : -1.0f);
            brake(true);
            seconds(1.2, track);
            brake(false);
            in.setOverride("Horizontal", 0.0f);
            seconds(1.5, track);
            if (slide == 0) shot("slide");
        }
        // Both axes are given back before the last second, so no forced input is left over for the
        // scenes that follow.
        in.setOverride("Vertical", std::nullopt);
        in.setOverride("Horizontal", std::nullopt);
        seconds(1.0, track);
        char line[160];
        // Output is cut to the buffer's size rather than running past it.
        std::snprintf(line, sizeof line, "drove %.0f m, top speed %.0f km/h, slides earned %d coins", distance,
                      static_cast<double>(topSpeed), PlayerPrefsManager::money - coinsBefore);
        say(line);
    }

    platform::Runtime& m_rt;
    std::string m_shotsDir;
    bool m_realTime;
    bool m_failed = false;
};

}  // namespace

int runDemo(platform::Runtime& runtime, const std::string& shotsDir) {
    std::error_code ec;
    // The error_code overload does not throw, and the result is not checked: without the folder
    // the game still plays.
    fs::create_directories(shotsDir, ec);
    if (const std::string err = runtime.start(); !err.empty()) {
        std::fprintf(stderr, "driftgarage: %s\n", err.c_str());
        return 1;
    }
    // Frames are paced to the clock only when there is a window to watch; a headless demo runs as
    // fast as it can.
    return Demo(runtime, shotsDir, !runtime.options().headless).run();
}

}  // namespace game

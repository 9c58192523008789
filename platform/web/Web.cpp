// The browser side of the engine: the page's main loop, the store's copy into IndexedDB, downloads, and a few
// read-only queries that the page's smoke test asks (the same facts a scenario script can check).
#include "platform/web/Web.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform::web {

namespace {

std::function<bool(float)> g_frame;
std::function<int()> g_targetRate;
std::chrono::steady_clock::time_point g_last;
std::chrono::steady_clock::time_point g_lastRun;
bool g_firstFrame = true;
int g_frames = 0;  ///< Frames run since the loop started.

constexpr double kMaxFrameSeconds = 0.1;  ///< A stall (a hidden tab) does not make physics catch up for seconds.

void browserFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (const int rate = g_targetRate ? g_targetRate() : 0; rate > 0 && !g_firstFrame) {
        // The animation frames come at the display's rate; drop those before the target period is up (a
        // millisecond early is on time, so that 60 Hz frames at a 60 fps target are all kept).
        const double period = 1.0 / rate;
        if (std::chrono::duration<double>(now - g_lastRun).count() < period - 0.001) return;
    }
    g_lastRun = now;
    const double dt =
        g_firstFrame ? 1.0 / 60.0 : std::min(std::chrono::duration<double>(now - g_last).count(), kMaxFrameSeconds);
    g_last = now;
    if (!g_frame(static_cast<float>(dt))) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.dgStopped) Module.dgStopped();
        });
        return;
    }
    ++g_frames;
    if (g_firstFrame) {
        g_firstFrame = false;
        EM_ASM({
            if (Module.dgFirstFrame) Module.dgFirstFrame();
        });
    }
}

void commitHook() {
    EM_ASM({
        if (Module.dgSaveSoon) Module.dgSaveSoon();
    });
}

}  // namespace

void runFrames(const std::function<bool(float)>& frame, const std::function<int()>& targetFrameRate) {
    g_frame = frame;
    g_targetRate = targetFrameRate;
    g_last = g_lastRun = std::chrono::steady_clock::now();
    g_firstFrame = true;
    // 0 frames per second: the browser's requestAnimationFrame paces the loop. The last argument unwinds
    // main's stack into the browser, keeping main's objects (the runtime) alive.
    emscripten_set_main_loop(browserFrame, 0, 1);
    __builtin_unreachable();
}

int frameCount() { return g_frames; }

void syncSavesToBrowserStorage() { setCommitHook(commitHook); }

bool offerDownload(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // clang-format off
    EM_ASM({
        if (typeof document === 'undefined') return;  // under node: no page to download into
        const data = HEAPU8.slice($0, $0 + $1);
        const url = URL.createObjectURL(new Blob([data], { type: 'image/png' }));
        const a = document.createElement('a');
        a.href = url;
        a.download = UTF8ToString($2);
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    }, bytes.data(), bytes.size(), name.c_str());
    // clang-format on
    return true;
}

}  // namespace platform::web

// -- Queries for the page (its smoke test): read-only, answered from the running game's own state. --

namespace {

std::string g_answer;  ///< The last answer, valid until the next query.

platform::Object* findObject(const char* target) {
    const platform::Engine* engine = platform::Engine::current();
    platform::Scene* scene = engine ? engine->scene() : nullptr;
    if (!scene || !target) return nullptr;
    const std::string t = target;
    if (!t.empty() && t.front() == '/') return scene->findByPath(t);
    platform::Object* found = nullptr;
    scene->forEach([&](platform::Object& o) {
        if (!found && o.name() == t) found = &o;
    });
    return found;
}

std::string text(const platform::FieldValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace

extern "C" {

/// The active scene's name, or "" before the first scene.
EMSCRIPTEN_KEEPALIVE const char* dg_scene() {
    const platform::Engine* engine = platform::Engine::current();
    g_answer = engine && engine->scene() ? engine->scene()->name() : std::string();
    return g_answer.c_str();
}

/// Frames the game has run in the page (a frame rate over a stretch of time).
EMSCRIPTEN_KEEPALIVE int dg_frames() { return platform::web::frameCount(); }

/// "Class.field": a static field, or the field of the one active instance in the scene; "" when none.
EMSCRIPTEN_KEEPALIVE const char* dg_field(const char* classDotField) {
    g_answer.clear();
    const std::string name = classDotField ? classDotField : "";
    const auto dot = name.find('.');
    if (dot == std::string::npos) return g_answer.c_str();
    const platform::TypeInfo* type = platform::Registry::instance().find(name.substr(0, dot));
    if (!type) return g_answer.c_str();
    const std::string field = name.substr(dot + 1);
    if (const platform::StaticFieldInfo* s = type->staticField(field)) {
        g_answer = text(s->get());
    } else if (const platform::FieldInfo* f = type->field(field)) {
        const platform::Engine* engine = platform::Engine::current();
        if (engine && engine->scene())
            engine->scene()->forEach([&](platform::Object& o) {
                if (!g_answer.empty() || !o.activeInHierarchy()) return;
                for (const auto& c : o.components())
                    if (type->isInstance(c.get())) {
                        g_answer = text(f->get(*c));
                        break;
                    }
            });
    }
    return g_answer.c_str();
}

/// The integer the store holds at `key`, or `fallback`.
EMSCRIPTEN_KEEPALIVE int dg_store_int(const char* key, int fallback) {
    return platform::Engine::current() ? platform::store().getInt(key ? key : "", fallback) : fallback;
}

/// The text a label or button shows now, in the player's language ("" when the object is missing or inactive).
EMSCRIPTEN_KEEPALIVE const char* dg_text(const char* target) {
    g_answer.clear();
    platform::Object* o = findObject(target);
    if (!o || !o->activeInHierarchy()) return g_answer.c_str();
    if (const auto* label = o->getComponent<platform::Label>()) g_answer = label->text;
    else if (const auto* button = o->getComponent<platform::Button>()) g_answer = button->text;
    return g_answer.c_str();
}

/// "x y w h canvasW canvasH": a widget's rectangle and the whole canvas, in reference px ("" when the object
/// is missing, inactive or no widget). The page maps them onto its own canvas to aim a tap.
EMSCRIPTEN_KEEPALIVE const char* dg_widget(const char* target) {
    g_answer.clear();
    platform::Object* o = findObject(target);
    if (!o || !o->activeInHierarchy()) return g_answer.c_str();
    for (const auto& c : o->components())
        if (auto* w = dynamic_cast<const platform::Widget*>(c.get())) {
            float x, y, wd, ht;
            w->screenRect(x, y, wd, ht);
            char buf[160];
            std::snprintf(buf, sizeof buf, "%g %g %g %g %g %g", x, y, wd, ht, platform::Widget::canvasWidth(),
                          platform::Widget::canvasHeight());
            g_answer = buf;
            break;
        }
    return g_answer.c_str();
}

}  // extern "C"

/*
 * Drives the engine's full-screen flag from a stored number and writes later changes of the flag
 * back. onCreate applies the number in the first scene only and notes the mode in m_seen; onFrame
 * compares the engine with that note, which is how a change made outside this class is noticed.
 */
#include "settings/WindowMode.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Prefs.hpp"

namespace game {

namespace {
void setFullscreen(bool on) {
    // Changes one flag in a copy of the settings in force, so the other graphics settings are
    // handed back as they were.
    platform::GraphicsSettings g = platform::engine().graphics();
    g.fullscreen = on;
    platform::engine().setGraphics(g);
}
}  // namespace

void WindowMode::onCreate() {
    fullscreen = platform::store().getInt(kKey, 0);
    if (!applied) {
        applied = true;
        // Only ever switches on: a stored 0 does not end a full screen that is already in force.
        if (fullscreen == 1 && !platform::engine().graphics().fullscreen) setFullscreen(true);
    }
    m_seen = platform::engine().graphics().fullscreen;
    showMode();
}

void WindowMode::onFrame() {
    const bool now = platform::engine().graphics().fullscreen;
    if (now != m_seen) {
        m_seen = now;
        fullscreen = now ? 1 : 0;
        prefs::writeInt(kKey, fullscreen, 0);
    }
    showMode();
}

void WindowMode::ToggleFullscreen() {
    setFullscreen(!platform::engine().graphics().fullscreen);
    // Updating m_seen here keeps onFrame from taking this switch for an outside change and storing
    // it a second time.
    m_seen = platform::engine().graphics().fullscreen;
    fullscreen = m_seen ? 1 : 0;
    prefs::writeInt(kKey, fullscreen, 0);
    showMode();
}

void WindowMode::showMode() {
    if (label)
        label->text = platform::tr(platform::engine().graphics().fullscreen ? "settings.display.fullscreen"
                                                                            : "settings.display.window");
}

void WindowMode::describe(platform::Describer<WindowMode>& d) {
    d.field("label", &WindowMode::label);
    d.staticField("fullscreen", &WindowMode::fullscreen).staticField("applied", &WindowMode::applied);
    d.op("ToggleFullscreen", &WindowMode::ToggleFullscreen);
}

}  // namespace game

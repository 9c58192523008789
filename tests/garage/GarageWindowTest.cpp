// The real garage in a real window (under Xvfb): what the player's pointer and keyboard meet.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace {

class GarageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the tests run under xvfb-run)";
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card on a test machine
        game::registerGame();
        platform::log().setEcho(false);
        platform::RuntimeOptions o;
        o.headless = false;
        o.rootDir = DG_SOURCE_DIR;
        o.cheats = true;
        rt = std::make_unique<platform::Runtime>(o);
        const std::string err = rt->start();
        if (!err.empty()) GTEST_SKIP() << err;
        frames(3);
    }
    void TearDown() override {
        rt.reset();
        platform::log().setEcho(true);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0f / 60.0f);
    }
    platform::Object& object(const std::string& path) {
        platform::Object* o = rt->engine().scene()->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// Window pixel of the middle of a widget (the reference frame scaled to the window's height).
    SDL_Point middleOf(const std::string& path) {
        float x, y, w, h;
        object(path).getComponent<platform::Widget>()->screenRect(x, y, w, h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
        const float s = static_cast<float>(wh) / 1080.0f;
        return {static_cast<int>((x + w / 2) * s), static_cast<int>((y + h / 2) * s)};
    }
    void mouse(SDL_Point p, bool down) {
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        SDL_WarpMouseInWindow(w, p.x, p.y);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x, e.button.y = p.y;
        SDL_PushEvent(&e);
    }
    /// The player taps the widget at `path`.
    void tap(const std::string& path) {
        const SDL_Point p = middleOf(path);
        mouse(p, true);
        frames(2);
        mouse(p, false);
        frames(3);
    }
    static void typeText(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8.c_str());
        SDL_PushEvent(&e);
    }
    platform::InputField& field() { return *object("/Canvas/PlatePanel/Input").getComponent<platform::InputField>(); }

    std::unique_ptr<platform::Runtime> rt;
};

// Typed as a player types: each piece arrives as the keyboard's text input, and the field keeps only what a plate
// can show, composed, and at most 12 characters as the player sees them.
TEST_F(GarageWindow, ThePlateFieldTakesOnlyWhatAPlateCanShow) {
    tap("/Canvas/UiEdit/CustomizeButton");
    tap("/Canvas/PanelEdit/PlateButton");
    ASSERT_TRUE(object("/Canvas/PlatePanel").activeSelf());
    EXPECT_EQ(field().text, "00-JJ-000") << "the field opens with the stored plate";
    tap("/Canvas/PlatePanel/Input");
    // Clear what is there, as a player would: select all, then type over it.
    for (int i = 0; i < 12; ++i) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        e.key.keysym.sym = SDLK_BACKSPACE;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        frames(1);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        frames(1);
    }
    frames(2);
    EXPECT_EQ(field().text, "");
    for (const char* piece : {"I\u0307", "ZM", "\U0001F600", "IR-34", "\u0633", "-ABCDE", "e\u0301", "Z"}) {
        typeText(piece);
        frames(2);
    }
    frames(3);
    EXPECT_EQ(field().text, "\u0130ZMIR-34-ABC") << "composed İ, no emoji or Arabic, 12 characters";
    EXPECT_GE(field().refusals, 2);
    frames(2);
    EXPECT_NE(object("/Canvas/PlatePanel/Notice").getComponent<platform::Label>()->text, "") << "the refusal is shown";
    const int coins = game::PlayerPrefsManager::money;
    tap("/Canvas/PlatePanel/CancelButton");
    EXPECT_FALSE(object("/Canvas/PlatePanel").activeSelf());
    EXPECT_EQ(game::PlayerPrefsManager::money, coins);
    EXPECT_EQ(game::PlayerPrefsManager::plateNumber, "00-JJ-000");
}

}  // namespace

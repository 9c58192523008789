#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/render/RenderTestScene.hpp"

using namespace platform;
using rendertest::TestScene;

namespace {

/// The windowed system itself: an SDL window (SDL's off-screen video driver when there is no display), its
/// GL context, and the devices it polls in the input phase.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(s.startError(), "");
        input().reset();
        WindowOptions o;
        o.ui = &ui;
        std::string err;
        systems = createWindowSystems(o, err);
        if (systems.empty()) GTEST_SKIP() << "no window: " << err;
        rs = static_cast<RenderSystem*>(systems.front().get());
        s.engine().addSystem(&ui);
        s.engine().addSystem(rs);
        s.camera("Cam", {0, 0, -6}, 0, {0, 0, 1, 1});
        s.box("Box", {}, {2, 2, 2}, "flatRed");
    }
    void TearDown() override { input().reset(); }
    static void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    /// The mouse at window pixel (x, y), and the left button going down or up there.
    void mouse(int x, int y, bool down) {
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        ASSERT_NE(w, nullptr);
        SDL_WarpMouseInWindow(w, x, y);  // the GUI reads the pointer's position from SDL's mouse state
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
    }
    /// The mouse moving to window pixel (x, y) with the left button held.
    void drag(int x, int y) {
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        ASSERT_NE(w, nullptr);
        SDL_WarpMouseInWindow(w, x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(w);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x, e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void click(int x, int y) {
        mouse(x, y, true);
        frames(2);
        mouse(x, y, false);
        frames(2);
    }
    /// The GUI takes the pointer's position from SDL's mouse state of the focused window, which SDL's off-screen
    /// driver has none of: pointer tests need a display (the test command runs them under xvfb-run).
    static bool pointerFocus() { return std::string(SDL_GetCurrentVideoDriver()) != "offscreen"; }
    static void typeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        SDL_PushEvent(&e);
    }
    static void scanKey(SDL_Scancode code, SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) s.engine().runFrame(1.0f / 60.0f);
    }

    UiSystem ui;
    std::vector<std::unique_ptr<System>> systems;
    RenderSystem* rs = nullptr;
    TestScene s;
};

TEST_F(Window, OpensAt1280x720AndDrawsTheScene) {
    EXPECT_EQ(rs->width(), 1280);
    EXPECT_EQ(rs->height(), 720);
    frames(1);
    Image img;
    ASSERT_TRUE(rs->readFrame(img));
    EXPECT_GT(img.at(640, 360)[0], 200);
    EXPECT_GT(img.at(5, 5)[2], 200);
}

TEST_F(Window, ArrowKeysAndWasdDriveTheAxes) {
    struct Case {
        SDL_Keycode key;
        const char* axis;
        float value;
    } cases[] = {
        {SDLK_RIGHT, "Horizontal", 1}, {SDLK_d, "Horizontal", 1}, {SDLK_LEFT, "Horizontal", -1},
        {SDLK_a, "Horizontal", -1},    {SDLK_UP, "Vertical", 1},  {SDLK_w, "Vertical", 1},
        {SDLK_DOWN, "Vertical", -1},
    };
    for (const Case& c : cases) {
        key(c.key, true);
        frames(40);
        EXPECT_FLOAT_EQ(input().axis(c.axis), c.value) << SDL_GetKeyName(c.key);
        key(c.key, false);
        frames(40);
        EXPECT_EQ(input().axis(c.axis), 0.0f) << SDL_GetKeyName(c.key);
    }
}

// S is the screenshot key: it does not reverse as well (reverse is Down, or the reverse pedal).
TEST_F(Window, SOnlyTakesTheScreenshotKey) {
    key(SDLK_s, true);
    frames(40);
    EXPECT_TRUE(input().keyHeld(Key::S));
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    key(SDLK_s, false);
    frames(2);
    // P and a controller's Start go down as keys of their own (the pause menu's).
    key(SDLK_p, true);
    frames(1);
    EXPECT_TRUE(input().keyPressedThisFrame(Key::P));
    key(SDLK_p, false);
    frames(1);
}

TEST_F(Window, SAndSpaceArePressedInTheFrameTheyGoDown) {
    key(SDLK_SPACE, true);
    frames(1);
    EXPECT_TRUE(input().keyPressedThisFrame(Key::Space));
    EXPECT_FALSE(input().keyPressedThisFrame(Key::S));
    frames(1);
    EXPECT_FALSE(input().keyPressedThisFrame(Key::Space)) << "held, but not pressed again";
    EXPECT_TRUE(input().keyHeld(Key::Space));
    key(SDLK_SPACE, false);
    key(SDLK_s, true);
    frames(1);
    EXPECT_TRUE(input().keyPressedThisFrame(Key::S));
    EXPECT_FALSE(input().keyHeld(Key::Space));
}

TEST_F(Window, VirtualGameControllerSteers) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    frames(2);  // the window system opens the controller when it is announced
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frames(40);
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 1.0f);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
    // A virtual trigger's raw range is the full axis; its bottom end is released.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    frames(40);
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    // The A button brakes as Space does.
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    frames(2);
    EXPECT_TRUE(input().keyHeld(Key::Space));
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    frames(2);
    EXPECT_FALSE(input().keyHeld(Key::Space));
    // Start opens the pause menu as Escape and P do.
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
    frames(1);
    EXPECT_TRUE(input().keyPressedThisFrame(Key::Start));
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 0);
    frames(2);
    EXPECT_FALSE(input().keyHeld(Key::Start));
    SDL_JoystickClose(j);
    SDL_JoystickDetachVirtual(index);
}

// The window is 1280 × 720: the 1920 × 1080 reference frame is drawn at 2/3.
TEST_F(Window, ADropdownOpensAndAnEntryIsPickedByPointer) {
    if (!pointerFocus()) GTEST_SKIP() << "no pointer focus without a display";
    Dropdown& dd = s.add("Choice").addComponent<Dropdown>();
    dd.x = 150, dd.y = 150, dd.width = 600, dd.height = 90;  // window px 100..500 × 100..160
    dd.fontSize = 30;                                        // entries 45 reference px (30 window px) high
    dd.options = {"Низкое", "Среднее", "Высокое"};
    dd.value = 2;
    frames(2);
    click(300, 130);  // opens the list under the box
    EXPECT_EQ(dd.value, 2) << "opening picks nothing";
    click(300, 175);  // the first entry, just under the box
    EXPECT_EQ(dd.value, 0);
    click(300, 130);
    click(300, 205);  // the second entry
    EXPECT_EQ(dd.value, 1);
    click(900, 600);  // open and dismissed outside: no change
    EXPECT_EQ(dd.value, 1);
}

TEST_F(Window, ATextFieldTakesTypedTextUpToItsCharacterLimit) {
    if (!pointerFocus()) GTEST_SKIP() << "no pointer focus without a display";
    InputField& field = s.add("Name").addComponent<InputField>();
    field.x = 150, field.y = 300, field.width = 900, field.height = 90;  // window px 100..700 × 200..260
    field.characterLimit = 12;
    frames(2);
    click(300, 230);  // focus the field
    typeText("Гонщик");
    frames(3);
    EXPECT_EQ(field.text, "Гонщик") << "the text reaches the field as it is typed";
    typeText("Быстрый");  // 13 letters in all: the last is cut
    frames(3);
    EXPECT_EQ(field.text, "ГонщикБыстры");
    EXPECT_EQ(utf8Length(field.text), 12u);
    scanKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    frames(2);
    scanKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    frames(2);
    typeText("x");  // the field was left: nothing more arrives
    frames(3);
    EXPECT_EQ(field.text, "ГонщикБыстры");
}

// A slider drags like a desktop slider: press on the knob, move, release; the value follows the pointer in
// every frame, and a press on the track jumps there and drags on.
TEST_F(Window, ASliderFollowsThePointerWhileDragged) {
    if (!pointerFocus()) GTEST_SKIP() << "no pointer focus without a display";
    Slider& sl = s.add("Stance").addComponent<Slider>();
    sl.x = 300, sl.y = 300, sl.width = 600, sl.height = 90;  // window px 200..600 × 200..260, knob radius 25
    sl.minValue = 0, sl.maxValue = 8;
    frames(2);
    const int y = 230;
    const int x0 = 225, x1 = 575;  // the knob's centre at the two ends
    mouse(x0, y, true);            // on the knob, at 0
    frames(2);
    std::vector<float> seen;
    for (int x = x0; x <= x1 + 40; x += 35) {  // past the end: it stops at the top
        drag(x, y);
        frames(2);
        seen.push_back(sl.value);
    }
    mouse(x1 + 40, y, false);
    frames(2);
    EXPECT_FLOAT_EQ(sl.value, 8.0f);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_GT(seen[3], seen[1]) << "the value follows the pointer while the button is held";
    EXPECT_GT(seen[6], seen[3]);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Released: moving the mouse no longer moves it.
    drag(x0, y);
    frames(2);
    EXPECT_FLOAT_EQ(sl.value, 8.0f);
    // A press on the track jumps to it, and dragging back to the start takes it to 0.
    mouse(400, y, true);
    frames(2);
    EXPECT_NEAR(sl.value, 4.0f, 0.3f);
    for (int x = 400; x >= x0 - 40; x -= 50) {
        drag(x, y);
        frames(2);
    }
    mouse(x0 - 40, y, false);
    frames(2);
    EXPECT_FLOAT_EQ(sl.value, 0.0f);
}

/// Frames until the window system reports the size `w` × `h` (the display server answers in its own time).
bool reachSize(RenderSystem& rs, Engine& engine, int w, int h) {
    for (int i = 0; i < 120 && (rs.width() != w || rs.height() != h); ++i) {
        engine.runFrame(1.0f / 60.0f);
        if (rs.width() != w || rs.height() != h) SDL_Delay(5);
    }
    return rs.width() == w && rs.height() == h;
}

// Every change of the UI scale rebuilds the font atlas; the widgets and the 3D view follow the new size, and a
// button in a corner is still where the pointer finds it.
TEST_F(Window, ResizingAndFullscreenKeepDrawingTheSceneAndTheWidgets) {
    Label& title = s.add("Title").addComponent<Label>();
    title.anchor = "top", title.y = 20, title.width = 900, title.height = 90;
    title.text = "Гараж · Garage";
    Object& buttonObject = s.add("Corner");
    Button& corner = buttonObject.addComponent<Button>();
    corner.anchor = "bottom-right", corner.x = -20, corner.y = -20, corner.width = 300, corner.height = 120;
    corner.text = "Play";
    frames(2);
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_NE(w, nullptr);
    const struct { int w, h; } sizes[] = {{1024, 600}, {640, 360}, {1200, 700}, {700, 700}, {1280, 720}};
    for (const auto& size : sizes) {
        SDL_SetWindowSize(w, size.w, size.h);
        ASSERT_TRUE(reachSize(*rs, s.engine(), size.w, size.h))
            << size.w << "x" << size.h << ": the window is " << rs->width() << "x" << rs->height();
        frames(3);
        Image img;
        ASSERT_TRUE(rs->readFrame(img));
        EXPECT_EQ(img.width, size.w);
        EXPECT_EQ(img.height, size.h);
        EXPECT_GT(img.at(size.w / 2, size.h / 2)[0], 200) << "the box fills the middle at " << size.w << "x" << size.h;
        if (pointerFocus()) {
            const float k = std::min(size.w / 1920.0f, size.h / 1080.0f);
            const int px = static_cast<int>(size.w - 170 * k), py = static_cast<int>(size.h - 80 * k);
            mouse(px, py, true);
            frames(2);
            EXPECT_TRUE(corner.pressed) << "the corner button under the pointer at " << size.w << "x" << size.h;
            mouse(px, py, false);
            frames(2);
        }
    }
    // F11 and Alt+Enter switch between the desktop-sized window and the window, through the game's settings.
    SDL_SetWindowSize(w, 800, 600);
    ASSERT_TRUE(reachSize(*rs, s.engine(), 800, 600));
    key(SDLK_F11, true);
    key(SDLK_F11, false);
    frames(10);
    EXPECT_TRUE(s.engine().graphics().fullscreen);
    EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_TRUE(reachSize(*rs, s.engine(), desktop.w, desktop.h)) << rs->width() << "x" << rs->height();
    frames(3);
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.keysym.sym = SDLK_RETURN;
    alt.key.keysym.mod = KMOD_LALT;
    alt.key.state = SDL_PRESSED;
    SDL_PushEvent(&alt);
    frames(10);
    EXPECT_FALSE(s.engine().graphics().fullscreen);
    EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_TRUE(reachSize(*rs, s.engine(), 800, 600)) << rs->width() << "x" << rs->height();
    // The settings switch it too, as the settings panel does.
    GraphicsSettings g = s.engine().graphics();
    g.fullscreen = true;
    s.engine().setGraphics(g);
    EXPECT_TRUE(reachSize(*rs, s.engine(), desktop.w, desktop.h));
    frames(3);
    Image img;
    ASSERT_TRUE(rs->readFrame(img));
    EXPECT_EQ(img.width, desktop.w);
    EXPECT_GT(img.at(desktop.w / 2, desktop.h / 2)[0], 200);
}

TEST_F(Window, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(rs->quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_TRUE(rs->quitRequested());
}

}  // namespace

#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <pthread.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/registerGame.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "garage/PeredokSlider.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/Find.hpp"
#include "tests/support/SceneTest.hpp"

namespace fs = std::filesystem;

namespace {

/// Forks made in this process, and those made while it ran more than one thread.
std::atomic<int> g_forks{0}, g_forksWithThreads{0};

int threadsNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

void beforeFork() {
    ++g_forks;
    if (threadsNow() != 1) ++g_forksWithThreads;
}

/// The game as a player starts it, in a window of 1280 × 720 (the reference frame drawn at 2/3).
class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs under xvfb-run)";
        static const bool watched = pthread_atfork(beforeFork, nullptr, nullptr) == 0;
        ASSERT_TRUE(watched);
        game::registerGame();
        m_dir = testkit::scratchDir("dg-gamewindow");
        platform::RuntimeOptions o;
        o.headless = false;
        o.rootDir = DG_SOURCE_ROOT;
        o.dataDir = m_dir;
        rt = std::make_unique<platform::Runtime>(o);
        const std::string err = rt->start();
        if (err.find("cannot open the game's window") != std::string::npos) GTEST_SKIP() << err;
        ASSERT_EQ(err, "");
        frames(3);
    }
    void TearDown() override {
        rt.reset();
        platform::Registry::instance().resetStatics();
        platform::input().reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0f / 60.0f);
    }
    platform::Scene& scene() { return *rt->engine().scene(); }
    template <class T>
    T& at(const std::string& path) {
        return testkit::componentAt<T>(scene(), path);
    }
    /// Window px per reference px.
    float scale() const { return std::min(rt->window()->width() / 1920.0f, rt->window()->height() / 1080.0f); }
    /// The centre of a widget, window px.
    void centre(const platform::Widget& w, int& x, int& y) const {
        float rx, ry, rw, rh;
        w.screenRect(rx, ry, rw, rh);
        x = static_cast<int>((rx + rw / 2) * scale());
        y = static_cast<int>((ry + rh / 2) * scale());
    }
    static SDL_Window* window() { return SDL_GL_GetCurrentWindow(); }
    void mouseButton(int x, int y, bool down) {
        SDL_WarpMouseInWindow(window(), x, y);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
    }
    void mouseMove(int x, int y, bool held) {
        SDL_WarpMouseInWindow(window(), x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window());
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x, e.motion.y = y;
        SDL_PushEvent(&e);
    }
    /// A click on the widget at `path`, as a player's pointer makes it.
    void click(const std::string& path) {
        int x, y;
        centre(at<platform::Widget>(path), x, y);
        clickAt(x, y);
    }
    /// A click at window px (x, y): the pointer comes, then the button goes down and up, a few frames apart.
    void clickAt(int x, int y) {
        mouseMove(x, y, false);
        frames(1);
        mouseButton(x, y, true);
        frames(2);
        mouseButton(x, y, false);
        frames(2);
    }
    static void key(SDL_Keycode k, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void tap(SDL_Keycode k, int framesHeld = 2) {
        key(k, true);
        frames(framesHeld);
        key(k, false);
        frames(2);
    }

    std::string m_dir;
    std::unique_ptr<platform::Runtime> rt;
};

// Without a session bus, the window's libraries fork a helper to look for one as they start (each test here is
// a process of its own, so its start is the one just made). That must happen before the game starts threads of
// its own: a child forked from a process with other threads can wait for ever on a lock one of them held, and
// the start with it.
TEST_F(GameWindow, NothingIsForkedWhileTheGameRunsThreadsOfItsOwn) {
    if (g_forks == 0) GTEST_SKIP() << "nothing was forked at this start (a session bus answered)";
    EXPECT_EQ(g_forksWithThreads, 0) << "of " << g_forks << " forks";
}

// A windowed start that stops on a bad file before its window opens (here the texts are missing) says why and
// leaves nothing running: the GL driver loading on a worker is waited for, so the program ends cleanly (each test
// here is a process of its own, and a worker left running would abort its end).
TEST_F(GameWindow, AStartThatStopsBeforeItsWindowOpensEndsCleanly) {
    rt.reset();
    const std::string root = testkit::scratchDir("dg-gamewindow-root");
    fs::create_directory_symlink(fs::path(DG_SOURCE_ROOT) / "scenes", fs::path(root) / "scenes");
    fs::create_directories(fs::path(root) / "assets");
    platform::RuntimeOptions o;
    o.headless = false;
    o.rootDir = root;
    o.dataDir = m_dir;
    auto broken = std::make_unique<platform::Runtime>(o);
    EXPECT_NE(broken->start().find("lang"), std::string::npos);
    EXPECT_EQ(broken->window(), nullptr);
    broken.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Every row of a dropdown's list takes a click to its lower edge: the last language, clicked a pixel above the
// bottom of its row (the list was once a few pixels shorter than its rows, and a click there did nothing).
TEST_F(GameWindow, TheLastRowOfADropdownTakesAClickToItsEdge) {
    click("/Canvas/UiEdit/SettingsButton");
    auto& language = at<platform::Dropdown>("/Canvas/SettingsPanel/Language");
    ASSERT_EQ(language.value, 0);
    click("/Canvas/SettingsPanel/Language");
    const ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(list && list->Active) << "the list did not open";
    const int x = static_cast<int>(list->Pos.x + list->Size.x / 2);
    clickAt(x, static_cast<int>(list->Pos.y + list->WindowPadding.y + list->ContentSize.y) - 1);
    EXPECT_EQ(language.value, static_cast<int>(language.options.size()) - 1);
}

// The stance slider drags from one end to the other with the pointer; the body follows at every change.
TEST_F(GameWindow, TheStanceSliderDragsFromEndToEnd) {
    click("/Canvas/UiEdit/CustomizeButton");
    click("/Canvas/PanelEdit/StanceButton");
    ASSERT_TRUE(testkit::objectAt(scene(), "/Canvas/PeredokPanel").activeInHierarchy());
    auto& slider = at<platform::Slider>("/Canvas/PeredokPanel/Slider");
    float rx, ry, rw, rh;
    slider.screenRect(rx, ry, rw, rh);
    const float k = scale();
    const float knobR = rh * k * 0.42f;
    const int y = static_cast<int>((ry + rh / 2) * k);
    const int left = static_cast<int>(rx * k + knobR), right = static_cast<int>((rx + rw) * k - knobR);
    mouseMove(left, y, false);
    frames(1);
    mouseButton(left, y, true);
    frames(2);
    std::vector<float> passValues;
    for (int x = left; x <= right + 30; x += 20) {
        mouseMove(x, y, true);
        frames(2);
        passValues.push_back(game::PeredokSlider::passValue);
    }
    mouseButton(right + 30, y, false);
    frames(2);
    EXPECT_FLOAT_EQ(slider.value, 8.0f);
    EXPECT_FLOAT_EQ(game::PeredokSlider::passValue, 8.0f) << "sliderSetting ran with the last value";
    int changes = 0;
    for (std::size_t i = 1; i < passValues.size(); ++i) {
        EXPECT_GE(passValues[i], passValues[i - 1]);
        if (passValues[i] > passValues[i - 1]) ++changes;
    }
    EXPECT_GE(changes, 8) << "the stance follows the pointer all the way, not only at the release";
    // The body of the car on show is tilted by the stance.
    const platform::Object& body = testkit::objectAt(scene(), "/Carousel/Vaz2107/Mount/aracdis");
    EXPECT_NEAR(body.transform().eulerAngles().x, 8.0f, 0.05f);
    // And back to the start.
    mouseButton(right, y, true);
    frames(2);
    for (int x = right; x >= left - 30; x -= 40) {
        mouseMove(x, y, true);
        frames(2);
    }
    mouseButton(left - 30, y, false);
    frames(2);
    EXPECT_FLOAT_EQ(game::PeredokSlider::passValue, 0.0f);
}

// The rewarded video covers the garage like an ad SDK's own screen: a click where Play is does nothing while
// it is on show, and only its own close button (here before the end: no reward) gives the garage back.
TEST_F(GameWindow, TheVideoAdTakesEveryPointerUntilItIsClosed) {
    frames(40);  // the first ad has loaded
    ASSERT_TRUE(at<platform::Button>("/Canvas/UiEdit/WatchAdButton").interactable);
    click("/Canvas/UiEdit/WatchAdButton");
    ASSERT_TRUE(testkit::objectAt(scene(), "/Canvas/AdVideo").activeInHierarchy());
    ASSERT_TRUE(platform::input().captured());
    click("/Canvas/UiEdit/PlayButton");
    click("/Canvas/UiEdit/CustomizeButton");
    EXPECT_EQ(scene().name(), "mainmenu") << "Play is under the overlay";
    EXPECT_TRUE(testkit::objectAt(scene(), "/Canvas/UiEdit").activeInHierarchy()) << "so is Customize";
    EXPECT_TRUE(testkit::objectAt(scene(), "/Canvas/AdVideo").activeInHierarchy());
    click("/Canvas/AdVideo/CloseButton");
    EXPECT_FALSE(testkit::objectAt(scene(), "/Canvas/AdVideo").activeInHierarchy());
    EXPECT_FALSE(platform::input().captured());
    EXPECT_EQ(game::PlayerPrefsManager::money, 0) << "closed before the end: forfeited";
    click("/Canvas/UiEdit/PlayButton");
    EXPECT_EQ(scene().name(), "modeselect") << "the garage's buttons are the player's again";
}

// Esc opens the garage's menu; its Quit ends the game's loop with exit code 0.
TEST_F(GameWindow, EscapeThenQuitLeavesTheGameWithSuccess) {
    tap(SDLK_ESCAPE);
    ASSERT_TRUE(testkit::objectAt(scene(), "/Canvas/GarageMenu").activeInHierarchy());
    click("/Canvas/GarageMenu/Dialog/Quit");
    EXPECT_TRUE(rt->quitRequested());
    EXPECT_EQ(rt->runLoop(), 0);
}

// While driving, Esc pauses the game (the car stands still under full throttle) and the menu's Resume goes on.
TEST_F(GameWindow, EscapePausesTheDriveAndResumeGoesOn) {
    click("/Canvas/UiEdit/PlayButton");
    click("/Canvas/NormalButton");
    ASSERT_EQ(scene().name(), "roads");
    tap(SDLK_ESCAPE);
    ASSERT_TRUE(testkit::objectAt(scene(), "/Canvas/PauseMenu").activeInHierarchy());
    EXPECT_TRUE(rt->engine().paused());
    key(SDLK_UP, true);
    frames(60);
    const platform::Object& car = testkit::objectAt(scene(), "/|||||==Arabalar==|||/Araba");
    const platform::Vec3 before = car.transform().position();
    frames(60);
    EXPECT_EQ(car.transform().position().z, before.z);
    click("/Canvas/PauseMenu/Dialog/Resume");
    EXPECT_FALSE(rt->engine().paused());
    frames(90);
    key(SDLK_UP, false);
    frames(1);
    const platform::Vec3 after = car.transform().position();
    EXPECT_GT(std::abs(after.z - before.z) + std::abs(after.x - before.x), 0.5f) << "the car drove on";
}

// The volume slider drags like any slider and the mute switch flips: each change is heard at once (the sound
// system's master volume) and kept in the store.
TEST_F(GameWindow, TheVolumeAndTheMuteSwitchApplyAtOnceAndAreKept) {
    platform::AudioSystem* audio = nullptr;
    for (platform::System* s : rt->engine().systems())
        if (auto* a = dynamic_cast<platform::AudioSystem*>(s)) audio = a;
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
    click("/Canvas/UiEdit/SettingsButton");
    auto& slider = at<platform::Slider>("/Canvas/SettingsPanel/Extras/Volume");
    float rx, ry, rw, rh;
    slider.screenRect(rx, ry, rw, rh);
    const float k = scale();
    const float knobR = rh * k * 0.42f;
    const int y = static_cast<int>((ry + rh / 2) * k);
    const int right = static_cast<int>((rx + rw) * k - knobR), left = static_cast<int>(rx * k + knobR);
    mouseMove(right, y, false);
    frames(1);
    mouseButton(right, y, true);
    frames(2);
    const int to = left + (right - left) * 4 / 10;  // about 40 %
    for (int x = right; x >= to; x -= 20) {
        mouseMove(x, y, true);
        frames(2);
    }
    mouseButton(to, y, false);
    frames(2);
    EXPECT_NEAR(slider.value, 40.0f, 4.0f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), slider.value / 100.0f);
    EXPECT_EQ(platform::store().getInt("MasterVolume", -1), static_cast<int>(slider.value));
    click("/Canvas/SettingsPanel/Extras/MuteButton");
    EXPECT_EQ(audio->masterVolume(), 0.0f);
    EXPECT_EQ(platform::store().getInt("Mute", -1), 1);
    EXPECT_EQ(at<platform::Label>("/Canvas/SettingsPanel/Extras/MuteButton/Text").text, "Sound: off");
    click("/Canvas/SettingsPanel/Extras/MuteButton");
    EXPECT_FLOAT_EQ(audio->masterVolume(), slider.value / 100.0f);
    EXPECT_EQ(platform::store().getInt("Mute", -1), 0);
}

}  // namespace

// Pictures of the garage as a player sees it, from the real game in a real window (run it under xvfb-run):
//     garage_pictures OUTDIR [WIDTHxHEIGHT]
// writes OUTDIR/garage_LANG.png for the four languages, then the customize tools of both cars, the video ad and
// the banner (customize_*.png, ad_*.png), at the window size given (default 1280x720). A missing button stops
// it with exit code 1 and names the button.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/registerGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace fs = std::filesystem;

namespace {

struct Shooter {
    platform::Runtime& rt;
    std::string dir;
    std::string suffix;
    bool failed = false;

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
    platform::Object* object(const std::string& path) { return rt.engine().scene()->findByPath(path); }
    void press(const std::string& path) {
        platform::Object* o = object(path);
        platform::Button* b = o ? o->getComponent<platform::Button>() : nullptr;
        if (!b || !b->usable()) {
            std::fprintf(stderr, "garage_pictures: no usable button %s\n", path.c_str());
            failed = true;
            return;
        }
        rt.ui().queue([b] { b->click(); });
        frames(2);
    }
    void language(int index) {
        platform::Object* o = object("/Canvas/SettingsPanel/Language");
        auto* d = o ? o->getComponent<platform::Dropdown>() : nullptr;
        if (!d) return;
        rt.ui().queue([d, index] { d->select(index); });
        frames(2);
    }
    void shot(const std::string& name) {
        frames(3);
        const std::string file = (fs::path(dir) / (name + suffix + ".png")).string();
        if (!rt.saveFrame(file)) failed = true;
        else std::printf("%s\n", file.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: garage_pictures OUTDIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    int width = 1280, height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "garage_pictures: size as WIDTHxHEIGHT, not %s\n", argv[2]);
        return 2;
    }
    fs::create_directories(argv[1]);
    const fs::path data = fs::temp_directory_path() / ("dg-pictures-" + std::to_string(::getpid()));
    game::registerGame();
    platform::RuntimeOptions o;
    o.headless = false;
    o.rootDir = DG_SOURCE_ROOT;
    o.dataDir = data.string();
    platform::Runtime rt(o);
    if (const std::string err = rt.start(); !err.empty()) {
        std::fprintf(stderr, "garage_pictures: %s\n", err.c_str());
        return 1;
    }
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
    Shooter s{rt, argv[1], width * 3 == height * 4 ? "_4x3" : ""};
    s.frames(90);  // the banner is up, the first ad loaded
    const char* langs[] = {"en", "az", "tr", "ru"};
    for (int i = 0; i < 4; ++i) {
        s.press("/Canvas/UiEdit/SettingsButton");
        s.language(i);
        s.press("/Canvas/SettingsPanel/Exit");
        s.shot(std::string("garage_") + langs[i]);
    }
    s.press("/Canvas/UiEdit/SettingsButton");
    s.language(0);
    s.press("/Canvas/SettingsPanel/Exit");
    s.press("/Canvas/UiEdit/WatchAdButton");
    s.frames(90);
    s.shot("ad_video");
    s.frames(240);
    s.shot("ad_video_end");
    s.press("/Canvas/AdVideo/CloseButton");
    // Both cars' tools, with coins enough to buy the Niva so that its tools can be shown too.
    game::PlayerPrefsManager::money = 20000;
    game::PlayerPrefsManager::UpdateCoins();
    for (int car = 0; car < 2; ++car) {
        const std::string name = car == 0 ? "vaz" : "niva";
        if (car == 1) {
            s.press("/Canvas/UiEdit/NextCar");
            if (s.object("/Canvas/UiEdit/CarBuyNiva")->activeSelf()) s.press("/Canvas/UiEdit/CarBuyNiva");
        }
        s.press("/Canvas/UiEdit/CustomizeButton");
        s.shot("customize_" + name);
        s.press("/Canvas/PanelEdit/PaintButton");
        s.press("/Canvas/ColorTool/Red");
        s.shot("customize_paint_" + name);
        s.press("/Canvas/PanelEdit/PlateButton");
        s.shot("customize_plate_" + name);
        s.press("/Canvas/PanelEdit/RimsButton");
        s.shot("customize_rims_" + name);
        s.press("/Canvas/PanelEdit/StanceButton");
        s.shot("customize_stance_" + name);
        s.press("/Canvas/PanelEdit/SpoilerButton");
        for (int k = 1; k <= 5; ++k) {
            s.press("/Canvas/SpoilerPanel/Spoiler" + std::to_string(k));
            s.shot("customize_spoiler" + std::to_string(k) + "_" + name);
        }
        s.press("/Canvas/PanelEdit/HomeButton");
    }
    rt.stop();
    std::error_code ec;
    fs::remove_all(data, ec);
    return s.failed ? 1 : 0;
}

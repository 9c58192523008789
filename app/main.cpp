// driftgarage: the program. Reads the command line, assembles the runtime and runs the game, a scenario
// script, or a fixed number of headless frames.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <string>

#include "app/Demo.hpp"
#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/script/Runtime.hpp"
#include "platform/script/Scenario.hpp"

namespace fs = std::filesystem;

namespace {

/// A fresh folder for a script's progress, so that a script never touches the player's own.
std::string makeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "driftgarage-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"driftgarage: drive, drift and jump two Soviet-era cars; earn coins and spend them in the garage."};
    bool headless = false;
    bool fullscreen = false;
    bool demo = false;
    std::string script;
    std::string dataDir;
    std::string rootDir;
    long long seed = 1;
    long long frames = -1;
    app.add_flag("--headless", headless, "Run without a window, GPU or sound device (fixed 1/60 s frames)");
    app.add_flag("--fullscreen", fullscreen, "Open the window full screen");
    app.add_option("--script", script, "Play a scenario script (headless) and exit 0 when every expectation held")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir,
                   "Folder of the saved progress (default: $XDG_DATA_HOME/driftgarage or "
                   "~/.local/share/driftgarage; a script or the demo without it uses a fresh scratch folder)");
    app.add_option("--seed", seed, "Seed of the random source (a whole number, 0 or more)")
        ->check(CLI::Range(0LL, std::numeric_limits<long long>::max()));
    app.add_option("--frames", frames, "Headless: run this many frames, then exit")->check(CLI::Range(0LL, 1000000000LL));
    app.add_option("--root", rootDir, "Folder holding scenes/ and assets/ (default: found next to the program)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--demo", demo,
                 "Attract mode: the game plays itself, prints what happened and writes pictures into "
                 "demo-screenshots/");
    CLI11_PARSE(app, argc, argv);

    platform::RuntimeOptions options;
    options.headless = headless || !script.empty();
    options.fullscreen = fullscreen;
    options.offscreenPictures = demo && options.headless;  // the headless demo still takes real pictures
    options.seed = static_cast<std::uint64_t>(seed);
    options.rootDir = rootDir.empty() ? platform::findRootDir(argv[0]) : rootDir;
    bool scratch = false;
    if (!dataDir.empty()) {
        options.dataDir = dataDir;
    } else if (!script.empty() || demo) {
        options.dataDir = makeScratchDir();
        scratch = true;
        if (options.dataDir.empty()) {
            std::fprintf(stderr, "driftgarage: cannot make a scratch folder for the script's progress\n");
            return 2;
        }
    } else {
        options.dataDir = platform::defaultDataDir();
    }

    game::registerGame();
    platform::Runtime runtime(options);

    int code = 0;
    if (demo) {
        code = game::runDemo(runtime, "demo-screenshots");
        runtime.stop();
    } else if (!script.empty()) {
        std::string error;
        const platform::Scenario scenario = platform::Scenario::load(script, error);
        if (!error.empty()) {
            std::fprintf(stderr, "driftgarage: %s\n", error.c_str());
            code = 2;
        } else if (std::string failure; !scenario.run(runtime, failure)) {
            std::fprintf(stderr, "driftgarage: FAILED %s\n", failure.c_str());
            code = 1;
        } else {
            std::printf("driftgarage: %s: %zu commands, every expectation held\n", script.c_str(),
                        scenario.commands().size());
        }
        runtime.stop();
    } else {
        const std::string error = runtime.start();
        if (!error.empty()) {
            std::fprintf(stderr, "driftgarage: %s\n", error.c_str());
            return 1;
        }
        if (frames >= 0) {
            for (long long i = 0; i < frames && runtime.engine().fatalError().empty(); ++i) runtime.frame();
            code = runtime.engine().fatalError().empty() ? 0 : 1;
        } else {
            code = runtime.runLoop();
        }
        runtime.stop();
    }
    if (scratch) {
        std::error_code ec;
        fs::remove_all(options.dataDir, ec);
    }
    return code;
}

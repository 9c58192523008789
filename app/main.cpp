// driftgarage: the program. Reads the command line, assembles the runtime and runs the game, a scenario
// script, or a fixed number of headless frames.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "app/Demo.hpp"
#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/script/Scenario.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kKeptLogRuns = 5;  ///< Log files kept: this run's and the four before it.
/// Why an empty --data-dir is refused: it would fall back to the player's own folder, the opposite of what
/// was asked.
constexpr const char* kEmptyDataDir = "the folder name is empty (give the folder for the saved progress)";

/// A fresh folder for a script's progress, so that a script never touches the player's own.
std::string makeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "driftgarage-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

/// --help in plain words: each flag with its value's name, descriptions wrapped to 80 columns under one
/// another, and none of the parser's own type or check tags.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { column_width(24); }
    std::string make_option_desc(const CLI::Option* opt) const override {
        constexpr std::size_t kWidth = 80;
        const std::size_t room = kWidth - get_column_width();
        std::string out, line;
        std::istringstream words(opt->get_description());
        for (std::string w; words >> w;) {
            if (!line.empty() && line.size() + 1 + w.size() > room) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + w;
        }
        return out + line;
    }
};

/// A check of an option's value whose message names what is wrong; no tag is added to --help.
CLI::Validator check(std::function<std::string(const std::string&)> reason) {
    return CLI::Validator([reason = std::move(reason)](std::string& value) { return reason(value); }, "");
}

/// A whole number in [lo, hi], said plainly when it is not one.
CLI::Validator wholeNumber(long long lo, long long hi) {
    return check([lo, hi](const std::string& text) -> std::string {
        long long v = 0;
        const char* end = text.data() + text.size();
        const auto [p, ec] = std::from_chars(text.data(), end, v);
        const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        if (text.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) || p != end)
            return "\"" + text + "\" is not a number (expected " + range + ")";
        if (ec == std::errc::result_out_of_range || v < lo || v > hi)
            return text + " is out of range (expected " + range + ")";
        return {};
    });
}

CLI::Validator existing(bool folder) {
    return check([folder](const std::string& path) -> std::string {
        std::error_code ec;
        const fs::file_status st = fs::status(path, ec);
        if (!fs::exists(st)) return "\"" + path + "\" does not exist";
        if (folder && !fs::is_directory(st)) return "\"" + path + "\" is not a folder";
        if (!folder && fs::is_directory(st)) return "\"" + path + "\" is a folder, not a file";
        return {};
    });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"driftgarage " DG_VERSION
                 ": drive, drift and jump two Soviet-era cars; earn coins and spend them "
                 "in the garage."};
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.set_version_flag("--version", "driftgarage " DG_VERSION, "Show the version and exit");
    app.footer(
        "Exit status: 0 when all went well (a script: every expectation held), 1 when the game stopped on\n"
        "an error or an expectation failed, 2 for a bad command line or a bad script.");
    bool headless = false;
    bool fullscreen = false;
    bool demo = false;
    bool cheats = false;
    std::string script;
    std::string dataDir;
    std::string rootDir;
    long long seed = 1;
    long long frames = -1;
    app.add_flag("--headless", headless, "Run without a window, GPU or sound device; frames advance by a fixed 1/60 s");
    app.add_flag("--fullscreen", fullscreen, "Open the window full screen (default: a 1280x720 window)");
    app.add_option("--script", script,
                   "Play a scenario script headless; exit 0 when every expectation held, 1 when one failed")
        ->option_text("FILE")
        ->check(existing(false));
    app.add_option("--data-dir", dataDir,
                   "Folder of the saved progress (default: $XDG_DATA_HOME/driftgarage, else "
                   "~/.local/share/driftgarage; a script or the demo without it uses a fresh scratch folder)")
        ->option_text("DIR")
        ->check(check([](const std::string& dir) -> std::string { return dir.empty() ? kEmptyDataDir : ""; }));
    app.add_option("--seed", seed, "Seed of the random source, a whole number, 0 or more (default: 1)")
        ->option_text("N")
        ->check(wholeNumber(0, std::numeric_limits<long long>::max()));
    app.add_option("--frames", frames, "Run this many frames, then exit (default: run until the game is closed)")
        ->option_text("N")
        ->check(wholeNumber(0, 1000000000));
    app.add_option("--root", rootDir,
                   "Folder holding scenes/ and assets/ (default: the game's own data, share/driftgarage "
                   "beside the folder of the program)")
        ->option_text("DIR")
        ->check(existing(true));
    app.add_flag("--demo", demo,
                 "Attract mode: the game plays itself, prints what happened and writes pictures into "
                 "demo-screenshots/");
    app.add_flag("--cheats", cheats, "Show the garage's admin button (+100000 coins), for testing");
    // The parser reads "--flag=" as "--flag" and takes the next argument as its value ("--data-dir= --headless"
    // would save into a folder named "--headless"): an empty value after "=" is refused here.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=' && arg.find('=') == arg.size() - 1) {
            const std::string flag = arg.substr(0, arg.size() - 1);
            std::fprintf(stderr, "driftgarage: %s: %s\n(driftgarage --help lists the options)\n", flag.c_str(),
                         flag == "--data-dir" ? kEmptyDataDir : "the value after \"=\" is empty");
            return 2;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& e) {
        // The parser's own words name its type tags ("1 required INT missing"): say which flag lacks its value.
        const std::string what = e.what();
        std::fprintf(stderr, "driftgarage: %s needs a value\n(driftgarage --help lists the options)\n",
                     what.substr(0, what.find(':')).c_str());
        return 2;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // --help, --version
        std::fprintf(stderr, "driftgarage: %s\n(driftgarage --help lists the options)\n", e.what());
        return 2;
    }

    platform::RuntimeOptions options;
    options.headless = headless || !script.empty();
    options.fullscreen = fullscreen;
    options.offscreenPictures = demo && options.headless;  // the headless demo still takes real pictures
    options.seed = static_cast<std::uint64_t>(seed);
    options.cheats = cheats || !script.empty();  // scripts keep the admin button under test
    options.rootDir = rootDir.empty() ? platform::findRootDir(argv[0]) : rootDir;
    if (!platform::hasGameData(options.rootDir)) {
        std::fprintf(stderr,
                     "driftgarage: no game data in %s (scenes/mainmenu.yaml is missing): reinstall the game, "
                     "or give the folder that holds scenes/ and assets/ with --root DIR\n",
                     options.rootDir.c_str());
        return 1;
    }
    if (!options.headless) {
        // Never a window that nobody sees: without a display only the demo goes on, headless.
        if (const std::string problem = platform::displayProblem(); !problem.empty()) {
            if (!demo) {
                std::fprintf(stderr, "driftgarage: %s; start it from a desktop session, or use --headless or --demo\n",
                             problem.c_str());
                return 1;
            }
            std::fprintf(stderr, "driftgarage: %s; the demo plays headless\n", problem.c_str());
            options.headless = true;
            options.offscreenPictures = true;
        }
    }
    // The log of every run of the game (a script's goes to standard error only): the last few runs are kept.
    if (script.empty()) {
        std::string note;
        const std::string stateDir = platform::defaultStateDir(&note);
        const std::string error = platform::startLogFile(stateDir, "driftgarage.log", kKeptLogRuns);
        if (!error.empty()) platform::logLine("game", "no log file in this run: " + error);
        if (!note.empty()) platform::logLine("game", "the log file is in " + stateDir + ": " + note);
    }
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
        std::string note;
        options.dataDir = platform::defaultDataDir(&note);
        if (!note.empty()) platform::logLine("store", "the progress is saved in " + options.dataDir + ": " + note);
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

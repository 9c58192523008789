// libFuzzer target: the scene loader never crashes on any input, prefabs included; a bad file is an error message.
//
// An input is a scene file, optionally followed by prefab files, each after a line `#=prefab NAME`: they are
// written as scenes/prefabs/fz_NAME.yaml of a scratch scenes folder, beside copies of the game's own prefabs, so
// that the scene (and the prefabs, among themselves) can use both. The game's materials and sound clips are
// loaded, so that instances of its prefabs build as far as the game's own scenes do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/registerGame.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneFile.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = "\n#=prefab ";

struct Fixture {
    fs::path scenes;
    platform::Assets assets;

    Fixture() {
        game::registerGame();
        platform::log().setEcho(false);
        // Prefabs parse in place: a thread per prefab and input costs more than the parse under the sanitizers.
        platform::setPrefetchWorkerStarter(nullptr);
        scenes = fs::temp_directory_path() / ("dg-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(scenes / "prefabs");
        const fs::path source = fs::path(DG_SOURCE_DIR) / "scenes";
        for (const auto& e : fs::directory_iterator(source / "prefabs"))
            fs::copy_file(e.path(), scenes / "prefabs" / e.path().filename(), fs::copy_options::overwrite_existing);
        assets.add(std::make_unique<platform::Material>("grey"));
        (void)assets.loadMaterials((source / "materials.yaml").string());
        (void)platform::loadClips(assets, (source / "clips.yaml").string(), DG_SOURCE_DIR);
    }
};

/// A prefab name made of the input's bytes: letters, digits and '_' only, at most 24 of them.
std::string plainName(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (out.size() == 24) break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') out += c;
        else break;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fx;
    const std::string input(reinterpret_cast<const char*>(data), size);

    // The scene is everything before the first marker; each marker starts a prefab that runs to the next.
    std::size_t at = input.find(kMarker);
    const std::string text = input.substr(0, at);
    std::vector<fs::path> written;
    while (at != std::string::npos) {
        const std::size_t nameStart = at + kMarker.size();
        const std::size_t lineEnd = input.find('\n', nameStart);
        const std::size_t next = input.find(kMarker, nameStart);
        const std::string name = plainName(std::string_view(input).substr(nameStart, lineEnd - nameStart));
        if (!name.empty() && lineEnd != std::string::npos && lineEnd < next) {
            const fs::path file = fx.scenes / "prefabs" / ("fz_" + name + ".yaml");
            std::ofstream(file, std::ios::binary)
                << input.substr(lineEnd + 1, next == std::string::npos ? next : next - lineEnd - 1);
            written.push_back(file);
        }
        at = next;
    }

    std::string error;
    if (auto file = platform::SceneFile::parse(text, "fuzz.yaml", fx.scenes.string(), error)) {
        platform::Scene scene("fuzz", 0);
        error = file->build(scene, fx.assets, false);
    }
    std::error_code ec;
    for (const fs::path& f : written) fs::remove(f, ec);
    return 0;
}

// libFuzzer target: the scene loader never crashes on any input; a bad file is an error message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/registerGame.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        game::registerGame();
        platform::log().setEcho(false);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto file = platform::SceneFile::parse(text, "fuzz.yaml", "no-such-scenes-dir", error);
    if (!file) return 0;
    static platform::Assets assets = [] {
        platform::Assets a;
        a.add(std::make_unique<platform::Material>("grey"));
        return a;
    }();
    platform::Scene scene("fuzz", 0);
    error = file->build(scene, assets, false);
    return 0;
}

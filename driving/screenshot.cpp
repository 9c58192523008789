/*
 * Turns a key press or a button press into a picture file. Both ways meet in TakeScreenshot, which
 * hands the main camera, the file name and the target texture to the platform.
 */
#include "driving/screenshot.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/ui/Input.hpp"

namespace game {

void screenshot::onFrame() {
    const platform::Input& in = platform::input();
    // One condition for both keys: pressing them in the same frame takes one picture, not two.
    if (in.keyPressedThisFrame(platform::Key::S) || in.keyPressedThisFrame(platform::Key::F12)) TakeScreenshot();
}

void screenshot::TakeScreenshot() {
    if (!present(renderTexture, "screenshot.renderTexture")) return;
    if (platform::takeScreenshot(platform::Camera::main(), kFileName, renderTexture))
        platform::logLine("game", "Screenshot saved.");
}

void screenshot::describe(platform::Describer<screenshot>& d) {
    d.field("renderTexture", &screenshot::renderTexture).op("TakeScreenshot", &screenshot::TakeScreenshot);
}

}  // namespace game

/*
 * Draws a camera into an off-screen texture, reads the pixels back, packs them as PNG and writes
 * the file. The steps share one piece of state, the active render texture: readPixels has no
 * texture parameter and reads whatever is active, so a caller sets that first. takeScreenshot runs
 * the whole chain and leaves the camera's target and the active texture as it found them. Failures
 * end in a log line and false, or in an error text for the caller to log.
 */
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/Engine.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/Web.hpp"
#endif
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/RenderTexture.hpp"

namespace platform {

namespace {

// Borrowed, not owned: the destructor of RenderTexture clears it when the active texture dies, so
// it cannot outlive its object.
RenderTexture* g_activeTexture = nullptr;

// The PNG writer hands over its output through this callback; `context` must be the std::vector of
// bytes to fill. Appending keeps the result right however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

RenderTexture::~RenderTexture() {
    if (g_activeTexture == this) g_activeTexture = nullptr;
    forgetRenderTexture(this);
}

RenderTexture* RenderTexture::active() { return g_activeTexture; }
void RenderTexture::setActive(RenderTexture* texture) { g_activeTexture = texture; }

// Needs a current engine with a scene and a renderer that can be activated; without one of them it
// logs the reason and draws nothing.
bool Camera::render() {
    Engine* e = Engine::current();
    if (!e || !e->scene()) {
        logLine("render", "Camera::render: no scene is loaded");
        return false;
    }
    std::string error;
    GlRenderer* r = activeRenderer(error);
    if (!r) {
        logLine("render", "cannot draw the camera on " + object().path() + ": " + error);
        return false;
    }
    r->drawCamera(*e->scene(), *this);
    return true;
}

bool readPixels(Image& out, int x, int y, int width, int height, std::string& error) {
    GlRenderer* r = activeRenderer(error);
    if (!r) return false;
    return r->read(g_activeTexture, x, y, width, height, out, error);
}

// An empty result means failure. The size check comes first because the writer trusts the
// dimensions: a 2 × 3 image must hold exactly 2 * 3 * 4 = 24 bytes, or it would read past the end.
std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return out;
    stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    const bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose may change errno, so the reason for a failed write is kept before it. The close is
    // checked too, since buffered bytes may reach the disk only then and fail there.
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        error = "cannot write " + path + ": " + std::strerror(wrote ? errno : savedErrno);
        return false;
    }
    return true;
}

bool takeScreenshot(Camera* camera, const std::string& path, RenderTexture* target) {
    if (!camera) {
        logLine("render", "screenshot: there is no camera to draw (no enabled main camera?)");
        return false;
    }
    // The camera's target and the active texture go back whatever happens below.
    struct Restore {
        Camera* camera;
        RenderTexture* target;
        RenderTexture* active;
        // Runs on every return below. It is declared before `temporary`, so the temporary texture
        // is destroyed first and the old pointers are put back after it.
        ~Restore() {
            camera->targetTexture = target;
            RenderTexture::setActive(active);
        }
    } restore{camera, camera->targetTexture, RenderTexture::active()};

    std::string error;
    GlRenderer* r = activeRenderer(error);
    if (!r) {
        logLine("render", "screenshot " + path + " not taken: " + error);
        return false;
    }
    // Without a texture of the game's own, draw at the size of the screen (the window, else 1280 × 720).
    std::unique_ptr<RenderTexture> temporary;
    if (!target) {
        temporary = std::make_unique<RenderTexture>();
        // Each side falls back on its own when the renderer reports 0 or less for it.
        temporary->width = r->screenWidth() > 0 ? r->screenWidth() : 1280;
        temporary->height = r->screenHeight() > 0 ? r->screenHeight() : 720;
        target = temporary.get();
    }
    camera->targetTexture = target;
    if (!camera->render()) return false;
    // readPixels reads the active texture, so the one just drawn has to become active first.
    RenderTexture::setActive(target);
    Image image;
    const bool read = readPixels(image, 0, 0, target->width, target->height, error);
    // Put back here already, not only by Restore, so that neither pointer names the temporary
    // texture when the renderer forgets it.
    camera->targetTexture = restore.target;
    RenderTexture::setActive(restore.active);
    if (temporary) r->forget(temporary.get());
    if (!read) {
        logLine("render", "screenshot " + path + " not taken: " + error);
        return false;
    }
    const std::vector<std::uint8_t> png = encodePng(image);
    if (png.empty()) {
        logLine("render", "screenshot " + path + ": PNG encoding failed");
        return false;
    }
    if (!writeFileBytes(path, png, error)) {
        logLine("render", "screenshot not saved: " + error);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the file stays inside the page: hand it to the player as a download of the same name.
    web::offerDownload(path, std::filesystem::path(path).filename().string());
#endif
    return true;
}

}  // namespace platform

#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/RenderSystem.hpp"

namespace platform {

class Camera;
class RenderTexture;

/// The scene drawing on the GL context current on this thread (a window's or an EGL off-screen one). Draws
/// the enabled cameras by depth into an internal screen frame (edge-smoothed at high quality), each camera
/// with its viewport and clear flags, or into its render texture; then the GUI draws over the frame and the
/// window copies it out. Internal to platform/render; no GL type in this header.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Before the GL context exists (the window does it while the GL driver loads): the 3D texts' glyph atlas
    /// is read with its mip levels. Optional; setAssetsDir() first.
    void prepare();
    /// Compiles the shaders; the context must be current. Error message or empty.
    std::string init(bool glesShaders);
    void setSettings(const GraphicsSettings& settings);
    void setAssetsDir(const std::string& dir);

    /// Starts a frame of `width` × `height` px: the screen frame is cleared to black.
    void beginFrame(int width, int height);
    /// Draws every enabled camera on an active object, lowest depth first.
    void drawCameras(Scene& scene);
    /// Draws one camera into its target (its render texture, or the screen frame).
    void drawCamera(Scene& scene, Camera& camera);
    /// Resolves the screen frame so that the GUI can draw over it; it stays bound for the GUI.
    void endScene();
    /// Binds the resolved screen frame as the draw target (for the GUI).
    void bindScreen();
    /// Copies the screen frame to framebuffer `fbo` of the same size (the window).
    void blitScreenTo(unsigned fbo);
    /// Reads pixels (x, y from the top) of a render texture, or of the screen frame when null.
    bool read(RenderTexture* texture, int x, int y, int width, int height, Image& out, std::string& error);

    int screenWidth() const;
    int screenHeight() const;
    FrameStats& stats();
    /// Frees GPU storage of scene-owned things (render textures) and unused caches.
    void sceneUnloading();
    /// A render texture is being destroyed: drop its framebuffer.
    void forget(const RenderTexture* texture);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// The renderer that Camera::render, readPixels and takeScreenshot use: the window's when one is open, else
/// an EGL off-screen one made on first use. Null (with `error` set) when no GL context can be had.
GlRenderer* activeRenderer(std::string& error);
/// The window system announces its renderer (null when it closes). `makeCurrent` makes its context current.
void setWindowRenderer(GlRenderer* renderer, void (*makeCurrent)(void*), void* context);

/// A render texture is being destroyed: every renderer drops its framebuffer.
void forgetRenderTexture(const RenderTexture* texture);

/// An EGL context without any surface (Mesa's surfaceless platform): GL with no X and no window.
class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    /// Creates the context (OpenGL 3.3 core, or OpenGL ES 3.0 with `gles`) and makes it current. Error
    /// message or empty.
    std::string create(bool gles = false);
    void makeCurrent();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform

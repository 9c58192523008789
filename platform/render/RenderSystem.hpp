#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/render/Render.hpp"

namespace platform {

/// What the last drawn frame cost.
struct FrameStats {
    int drawCalls = 0;               ///< GL draw calls of the scene passes (shadow, sky, meshes, texts) and the GUI.
    int triangles = 0;               ///< Scene triangles submitted (all passes).
    int cameras = 0;                 ///< Cameras drawn.
    double submitMs = 0.0;           ///< CPU time to gather and submit the scene's draw calls, ms (GL calls included:
                                     ///< with a software driver this holds its vertex work).
    double gatherMs = 0.0;           ///< Of submitMs, the part spent before any GL call: finding what to draw,
                                     ///< culling, sorting, instance data, ms.
    double guiMs = 0.0;              ///< CPU time to build and submit the GUI, ms.
    double submitThreadCpuMs = 0.0;  ///< Of submitMs, the time this thread ran (its CPU clock), ms; the rest
                                     ///< was spent blocked in the driver (a software driver's rasterizer).
};

/// The window and everything drawn in it: the SDL2 window with an OpenGL 3.3 core context, the scene
/// drawing of every enabled camera by depth, the widgets and GUI labels (Dear ImGui) and the on-screen
/// controls; in its input phase it polls keyboard, mouse, touch and game controllers into platform::input()
/// and the widgets. With WindowOptions::offscreen it draws into an EGL off-screen frame instead and polls
/// nothing. Headless runs simply leave it out.
class RenderSystem final : public System {
public:
    explicit RenderSystem(WindowOptions options);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Opens the window (or the off-screen frame) and the GL context. Error message, or empty on success.
    std::string open();
    bool isOpen() const;

    void onSceneBuilt(Scene& scene) override;
    void onSceneUnloading(Scene& scene) override;
    void input(Scene& scene) override;
    void draw(Scene& scene) override;
    void gui(Scene& scene) override;
    void onGraphicsSettingsChanged(const GraphicsSettings& settings) override;

    /// The player closed the window (or pressed the system's quit keys).
    bool quitRequested() const;
    /// Size of the drawn frame, px.
    int width() const;
    int height() const;
    /// Off-screen mode: resizes the frame (the window follows the player's resizing by itself).
    void resize(int width, int height);
    /// Off-screen mode: the pointer (frame px) as a mouse would leave it for the next frame; it reaches the
    /// widgets and the on-screen controls as the mouse does in a window.
    void setPointer(float x, float y, bool down);
    /// The last presented frame, GUI included, rows from the top.
    bool readFrame(Image& out);
    const FrameStats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Empty when a window can be opened on a display; else why not, in one line for the player. SDL's drivers that
/// show nothing ("offscreen", "dummy") count as no display unless SDL_VIDEODRIVER names them.
std::string displayProblem();

/// After displayProblem() found a display: starts loading the GL driver (SDL_GL_LoadLibrary, about 100 ms with
/// llvmpipe, most of it the loader relocating the driver and LLVM) on a worker thread, so that it loads while the
/// game opens its store, texts and systems; the window waits for it as it opens. Nothing may fork once it runs.
void startLoadingGraphicsDriver();
/// Waits for that load and lets go of its hold on the driver (the window holds its own once open). Every path
/// that started it calls this before the program ends; a second call does nothing.
void finishLoadingGraphicsDriver();

}  // namespace platform

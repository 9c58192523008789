#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Camera;
class RenderTexture;
class System;
class UiSystem;

/// Registers the drawing components (Camera, Renderer, Mesh, Environment, RenderTexture) and the on-screen
/// input controls (SteeringWheel, ArrowButton, Pedal).
void registerRender();

/// An 8-bit RGBA picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes.

    /// Pixel at (x, y) from the top-left; {r, g, b, a}.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

/// How the windowed game (or an off-screen stand-in for it) opens its picture.
struct WindowOptions {
    int width = 1280;  ///< Window size, px (landscape).
    int height = 720;
    bool fullscreen = false;  ///< Desktop full screen.
    std::string title = "driftgarage";
    /// No window: draw into an off-screen frame through EGL (Mesa, no X needed). For tests, benchmarks and
    /// pictures of headless runs; nothing is polled.
    bool offscreen = false;
    /// Off-screen mode only: an OpenGL ES 3.0 context instead of desktop 3.3 core, the API a phone build
    /// draws with; tests use it to run the same shaders and calls there.
    bool gles = false;
    std::string assetsDir;  ///< Texture files named by materials are looked up here.
    /// Widget events (button presses, slider moves, typed text) are queued here and run in the input phase.
    /// Without one the widgets are drawn but do not react.
    UiSystem* ui = nullptr;
};

/// The systems of a windowed run, in the order to add them after the UiSystem: today one RenderSystem (window,
/// drawing, widgets, devices). Empty with `error` set when no window or GL context could be opened.
std::vector<std::unique_ptr<System>> createWindowSystems(const WindowOptions& options, std::string& error);

/// Draws `camera` once into `target` (a temporary one of the screen's size when null), reads it back and
/// writes it as a PNG file at `path`, replacing any file there. The camera's target and the active render
/// texture are restored whatever happens. Works in headless runs too (an off-screen GL context through EGL);
/// false, with the reason in the log (category "render"), when there is no GL driver, no camera or the file
/// cannot be written.
bool takeScreenshot(Camera* camera, const std::string& path, RenderTexture* target = nullptr);

/// Reads the rectangle (x, y from the top-left, width × height px) of the active render texture (the screen
/// when none is active) into `out`. False with `error` set when nothing has been drawn or there is no GL.
bool readPixels(Image& out, int x, int y, int width, int height, std::string& error);

/// PNG bytes of an image; empty when the image is empty.
std::vector<std::uint8_t> encodePng(const Image& image);
/// Writes bytes to a file, replacing it. False with `error` naming the file and the reason.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

/// The path of the font used for texts (bold for the widgets): `gameFont(bold).path` (FontFile.hpp), the first
/// sound one of the override and the system's DejaVu Sans faces. Empty when none was found.
std::string findFontFile(bool bold);

}  // namespace platform

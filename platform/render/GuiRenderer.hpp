#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.hpp"

namespace platform {

class UiSystem;

/// Draws the widgets of a scene, the on-screen controls and the GUI labels with Dear ImGui over the bound
/// framebuffer, in the 1920×1080 reference frame scaled to fit the frame (the shorter side decides; the
/// other grows). Player input on the widgets becomes events queued on the UiSystem, so bound operations run
/// in the next frame's input phase. Needs a current GL context; no ImGui type in this header.
class GuiRenderer {
public:
    GuiRenderer();
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    /// Before the GL context exists (the window does it while the GL driver loads): the ImGui context, the
    /// widgets' font chosen, and its atlas built for a frame of `width` x `height` px with the RGBA copy the GL
    /// side uploads. 0 x 0: the size is not known yet, and the first frame builds the atlas. Optional.
    void prepare(const std::string& assetsDir, int width, int height);
    /// Creates the GL side (and first what prepare() makes, when it was not called). Error message or empty.
    std::string init(bool glesShaders, const std::string& assetsDir);
    /// Makes this renderer's ImGui context the current one (before feeding it window events).
    void makeCurrent();
    /// The ImGui context, for the window backend (an ImGuiContext*).
    void* context() const;

    /// Builds and draws one frame of GUI into the bound framebuffer of `width` × `height` px; widget events
    /// go to `ui` (none when null).
    void frame(Scene& scene, const std::vector<GuiLabel>& labels, int width, int height, float seconds, UiSystem* ui);

    /// Sets the pointer for the next frame, drawable px (the window's units times its pixel ratio).
    void setPointer(float x, float y, bool down);
    /// True when the player is typing into a text field (keys then do not drive the car).
    bool wantsKeyboard() const;
    int drawCalls() const;
    /// Reference px per window px of the last frame (for pointer positions).
    float referencePerPixel() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Byte position at which a UTF-8 text must be cut to keep at most `maxChars` code points (its length when it
/// is short enough); `maxChars` ≤ 0 means no limit. The text field's edit callback cuts there.
std::size_t utf8CutPosition(std::string_view text, int maxChars);

}  // namespace platform

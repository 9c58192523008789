#include "platform/render/GuiRenderer.hpp"

#include "platform/render/Gl.hpp"
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/FontAtlasCache.hpp"
#include "platform/render/FontFile.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/Textures.hpp"
#include "platform/render/GuiFonts.hpp"
#include "platform/ui/OnScreenControls.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform {

std::size_t utf8CutPosition(std::string_view text, int maxChars) {
    if (maxChars <= 0) return text.size();
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == maxChars) return i;  // the lead byte of the first character too many
        ++chars;
    }
    return text.size();
}

namespace {

constexpr float kSmallFontPx = kGuiSmallFontPx;
constexpr float kLargeFontPx = kGuiLargeFontPx;
static_assert(sizeof(ImWchar) == sizeof(std::uint16_t), "the glyph ranges are 16-bit code points");
const ImWchar* const kGlyphRanges = reinterpret_cast<const ImWchar*>(kGuiGlyphRanges);

ImVec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
ImU32 col(const Color& c) { return ImGui::ColorConvertFloat4ToU32(toVec(c)); }
ImU32 col(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32({r, g, b, a}); }
float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
Color scaled(const Color& c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }

struct FieldEdit {
    int limit = 0;
    const InputField* field = nullptr;
    std::string refused;  ///< What the field's filter refused in this frame's edits.
};

int limitCallback(ImGuiInputTextCallbackData* data) {
    auto* edit = static_cast<FieldEdit*>(data->UserData);
    if (edit->field && edit->field->filter) {
        // The field's own rule first (which characters it takes, their normal form), then the limit.
        const std::string typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::string kept = edit->field->filter(typed, edit->refused);
        if (kept != typed) {
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, kept.c_str(), kept.c_str() + kept.size());
        }
    }
    const std::size_t cut =
        utf8CutPosition(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)), edit->limit);
    if (cut < static_cast<std::size_t>(data->BufTextLen))
        data->DeleteChars(static_cast<int>(cut), data->BufTextLen - static_cast<int>(cut));
    return 0;
}

}  // namespace

struct GuiRenderer::Impl {
    ImGuiContext* ctx = nullptr;
    bool backendReady = false;
    std::string assetsDir;
    ImFont* small = nullptr;
    ImFont* large = nullptr;
    float builtScale = 0.0f;       ///< Raster scale of the built atlas.
    bool fontTextureMade = false;  ///< The GL side has made its objects (the font texture among them).
    FontFace font;                 ///< The widgets' font; empty: the widget library's own
    float scale = 1.0f;            ///< Window px per reference px.
    float grabOffset = 0.0f;       ///< Knob centre minus the pointer, window px, while a slider's knob is dragged.
    int drawCalls = 0;
    std::unordered_map<const InputField*, std::string> buffers;
    std::map<std::string, GLuint> images;

    ~Impl() {
        for (auto& [k, t] : images)
            if (t) glDeleteTextures(1, &t);
        if (!ctx) return;
        ImGui::SetCurrentContext(ctx);
        if (backendReady) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(ctx);
    }

    /// Frame px per reference px: the 1920 x 1080 reference frame fits the frame by its shorter side.
    static float uiScale(int width, int height) {
        return std::min(static_cast<float>(std::max(1, width)) / 1920.0f,
                        static_cast<float>(std::max(1, height)) / 1080.0f);
    }

    /// The atlas is rasterised at the UI scale rounded to quarter steps of a doubling, so that dragging a window
    /// edge rebuilds it a few times rather than every frame; texts are drawn at their exact size from it.
    static float rasterScale(float s) { return std::exp2(std::round(std::log2(std::max(s, 0.05f)) * 4.0f) / 4.0f); }

    /// Builds the atlas for UI scale `s` when its raster scale changed, and remakes the GL font texture at
    /// once: the next frame must find a built atlas (the GL side only makes the texture by itself at its start).
    void buildFonts(float s) {
        ImGuiIO& io = ImGui::GetIO();
        const float rs = rasterScale(s);
        if (std::abs(rs - builtScale) < 0.001f && io.Fonts->IsBuilt()) return;
        builtScale = rs;
        if (backendReady && fontTextureMade) ImGui_ImplOpenGL3_DestroyFontsTexture();
        io.Fonts->Clear();
        io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // half the texture to upload, the same glyphs
        small = large = nullptr;
        if (!font.empty()) {
            // From the checked bytes, which the atlas only borrows (they live as long as this renderer).
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            cfg.FontDataOwnedByAtlas = false;
            void* bytes = const_cast<unsigned char*>(font.data->data());
            const int size = static_cast<int>(font.data->size());
            small = io.Fonts->AddFontFromMemoryTTF(bytes, size, std::max(10.0f, std::round(kSmallFontPx * rs)), &cfg,
                                                   kGlyphRanges);
            cfg.OversampleH = kGuiLargeFontOversampleH;
            large = io.Fonts->AddFontFromMemoryTTF(bytes, size, std::max(14.0f, std::round(kLargeFontPx * rs)), &cfg,
                                                   kGlyphRanges);
        }
        if (!small) {
            small = large = io.Fonts->AddFontDefault();
        }
        buildFontAtlasCached(*io.Fonts, rs);  // from the cache folder when a start before made it
        // Before the first frame the GL side makes the texture itself, with the rest of its objects.
        if (backendReady && fontTextureMade) ImGui_ImplOpenGL3_CreateFontsTexture();
    }

    ImFont* fontFor(float px) const { return px > kSmallFontPx * scale * 1.2f ? large : small; }

    void applyStyle(float s) {
        ImGuiStyle& st = ImGui::GetStyle();
        st = ImGuiStyle();
        ImGui::StyleColorsDark(&st);
        st.WindowPadding = {0, 0};
        st.WindowBorderSize = 0;
        st.FrameRounding = 16 * s;
        st.PopupRounding = 16 * s;
        st.GrabRounding = 16 * s;
        st.FrameBorderSize = 2 * s;
        st.PopupBorderSize = 2 * s;
        st.ItemSpacing = {8 * s, 6 * s};
        st.ScrollbarSize = 24 * s;
        ImVec4* c = st.Colors;
        c[ImGuiCol_Text] = {1, 1, 1, 1};
        c[ImGuiCol_TextDisabled] = {0.7f, 0.7f, 0.7f, 1};
        c[ImGuiCol_FrameBg] = {0.07f, 0.09f, 0.13f, 0.88f};
        c[ImGuiCol_FrameBgHovered] = {0.12f, 0.15f, 0.21f, 0.92f};
        c[ImGuiCol_FrameBgActive] = {0.14f, 0.18f, 0.25f, 0.95f};
        c[ImGuiCol_Border] = {1.0f, 0.72f, 0.25f, 0.85f};
        c[ImGuiCol_PopupBg] = {0.07f, 0.09f, 0.13f, 0.97f};
        c[ImGuiCol_Header] = {0.96f, 0.55f, 0.1f, 0.9f};
        c[ImGuiCol_HeaderHovered] = {1.0f, 0.65f, 0.2f, 0.95f};
        c[ImGuiCol_HeaderActive] = {1.0f, 0.7f, 0.25f, 1.0f};
        c[ImGuiCol_Button] = {0.96f, 0.55f, 0.1f, 1.0f};
        c[ImGuiCol_ButtonHovered] = {1.0f, 0.65f, 0.2f, 1.0f};
        c[ImGuiCol_TextSelectedBg] = {1.0f, 0.65f, 0.2f, 0.5f};
        c[ImGuiCol_NavHighlight] = {0, 0, 0, 0};
    }

    GLuint image(const std::string& name) {
        if (name.empty()) return 0;
        if (auto it = images.find(name); it != images.end()) return it->second;
        GLuint& id = images[name];
        Image img;
        if (std::string tried; !loadNamedImage(name, assetsDir, img, tried)) {
            logLine("ui", "panel image \"" + name + "\": no generated image and no readable file " + tried);
            return 0;
        }
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return id;
    }

    /// Text with a soft outline in the opposite brightness, so that it reads over sky, asphalt and paint.
    void text(ImDrawList* dl, float px, ImVec2 pos, const Color& c, const std::string& s, float wrap = 0.0f) {
        ImFont* f = fontFor(px);
        const float o = std::max(1.0f, px * 0.06f);
        const bool bright = luminance(c) > 0.45f;
        const ImU32 outline = bright ? col(0, 0, 0, 0.55f * c.a) : col(1, 1, 1, 0.45f * c.a);
        const char* b = s.c_str();
        const char* e = b + s.size();
        for (const ImVec2 d : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o), ImVec2(o * 0.8f, o * 1.6f)})
            dl->AddText(f, px, {pos.x + d.x, pos.y + d.y}, outline, b, e, wrap);
        dl->AddText(f, px, pos, col(c), b, e, wrap);
    }

    /// The immediate-mode labels, on plates of the opposite brightness rather than outlined: their figures run
    /// to a few hundred glyphs, which an outline would draw six times over (on llvmpipe 5-7 % of a driving
    /// frame's work). Lines that follow one another down the screen share one plate.
    void labels(ImDrawList* dl, const std::vector<GuiLabel>& list) {
        const float pad = 4.0f * scale;
        struct Plate {
            ImVec2 a, b;
            bool bright;  ///< Of the text: a dark plate under bright text, a light one under dark text.
        };
        std::vector<Plate> plates;
        for (const GuiLabel& l : list) {
            if (l.text.empty()) continue;
            const float px = static_cast<float>(l.fontSize) * scale;
            const ImVec2 at{l.x * scale, l.y * scale};
            const ImVec2 size = measure(px, l.text, l.width > 0 ? l.width * scale : 0.0f);
            const Plate p{{at.x - pad, at.y}, {at.x + size.x + pad, at.y + size.y}, luminance(l.color) > 0.45f};
            Plate* last = plates.empty() ? nullptr : &plates.back();
            // The next line of a column: the same brightness and left edge, at most half a line below the last.
            if (last && last->bright == p.bright && std::abs(last->a.x - p.a.x) < pad && p.a.y >= last->a.y &&
                p.a.y <= last->b.y + size.y * 0.5f)
                last->b = {std::max(last->b.x, p.b.x), std::max(last->b.y, p.b.y)};
            else plates.push_back(p);
        }
        for (const Plate& p : plates)
            dl->AddRectFilled({p.a.x, p.a.y - pad * 0.5f}, {p.b.x, p.b.y + pad * 0.5f},
                              p.bright ? col(0, 0, 0, 0.45f) : col(1, 1, 1, 0.45f), pad);
        for (const GuiLabel& l : list) {
            const float px = static_cast<float>(l.fontSize) * scale;
            dl->AddText(fontFor(px), px, {l.x * scale, l.y * scale}, col(l.color), l.text.c_str(),
                        l.text.c_str() + l.text.size(), l.width > 0 ? l.width * scale : 0.0f);
        }
    }

    /// Size of `s` at `px`.
    ImVec2 measure(float px, const std::string& s, float wrap = 0.0f) const {
        return fontFor(px)->CalcTextSizeA(px, 1e9f, wrap, s.c_str(), s.c_str() + s.size());
    }

    /// A one-line text fitted into a box: shrunk (to 55 % at most) when too wide, aligned, centred vertically.
    void textInBox(ImDrawList* dl, float px, ImVec2 min, ImVec2 max, const Color& c, const std::string& s,
                   const std::string& align) {
        if (s.empty()) return;
        const float boxW = max.x - min.x, boxH = max.y - min.y;
        ImVec2 size = measure(px, s);
        if (size.x > boxW * kGuiTextFill && size.x > 0) {
            px = std::max(px * kGuiTextMinShrink, px * boxW * kGuiTextFill / size.x);
            size = measure(px, s);
        }
        float x = min.x + (boxW - size.x) * 0.5f;
        if (align == "left") x = min.x + px * 0.2f;
        else if (align == "right") x = max.x - size.x - px * 0.2f;
        text(dl, px, {x, min.y + (boxH - size.y) * 0.5f}, c, s);
    }

    void drawPanel(ImDrawList* dl, const Panel& p, ImVec2 a, ImVec2 b) {
        if (p.color.a <= 0.003f && p.image.empty()) return;
        const float r = std::min(p.cornerRadius * scale, std::min(b.x - a.x, b.y - a.y) * 0.5f);
        if (p.color.a > 0.5f)
            dl->AddRectFilled({a.x, a.y + 4 * scale}, {b.x, b.y + 6 * scale}, col(0, 0, 0, 0.25f * p.color.a), r);
        if (GLuint t = image(p.image))
            dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t)), a, b, {0, 0}, {1, 1},
                                col(p.color), r);
        else dl->AddRectFilled(a, b, col(p.color), r);
    }

    void drawButton(ImDrawList* dl, const Button& btn, ImVec2 a, ImVec2 b, bool hovered, bool down) {
        const bool usable = btn.interactable;
        Color base = btn.color == Color::white() ? Color{0.97f, 0.56f, 0.1f, 1.0f} : btn.color;
        if (!usable) base = {0.42f, 0.43f, 0.45f, 0.75f * base.a};
        else if (down) base = scaled(base, 0.8f);
        else if (hovered) base = scaled(base, 1.1f);
        const float h = b.y - a.y;
        const float r = std::min(h * 0.32f, 30 * scale);
        const float press = down ? 3 * scale : 0.0f;
        a.y += press;
        b.y += press;
        dl->AddRectFilled({a.x, a.y + 6 * scale - press}, {b.x, b.y + 6 * scale - press}, col(0, 0, 0, 0.35f * base.a),
                          r);
        dl->AddRectFilled(a, b, col(base), r);
        dl->AddRectFilled({a.x + 3 * scale, a.y + 3 * scale}, {b.x - 3 * scale, a.y + h * 0.48f},
                          col(1, 1, 1, usable ? 0.16f : 0.06f), r * 0.8f, ImDrawFlags_RoundCornersTop);
        dl->AddRect(a, b, col(scaled(base, 0.62f)), r, 0, 3 * scale);
        const Color textColor = !usable ? Color{0.78f, 0.78f, 0.78f, 0.9f}
                                        : (luminance(base) > 0.72f ? Color{0.08f, 0.08f, 0.1f, 1} : Color::white());
        textInBox(dl, static_cast<float>(btn.fontSize) * scale, a, b, textColor, btn.text, "center");
    }

    void drawWheel(ImDrawList* dl, const SteeringWheel& w, ImVec2 a, ImVec2 b) {
        const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
        const Color tint = w.color == Color::white() ? Color{0.16f, 0.17f, 0.19f, 0.85f} : w.color;
        const Color rim = w.held() ? Color{0.97f, 0.56f, 0.1f, 0.95f} : scaled(tint, 1.0f);
        dl->AddCircle({c.x, c.y + 5 * scale}, r * 0.86f, col(0, 0, 0, 0.3f), 64, r * 0.2f);
        dl->AddCircle(c, r * 0.86f, col(rim), 64, r * 0.2f);
        dl->AddCircle(c, r * 0.96f, col(1, 1, 1, 0.35f), 64, 2 * scale);
        const float ang = w.shownAngle() * kDegToRad;
        // Three spokes: left, right and down, turned with the wheel; a marker on top shows the straight-ahead.
        for (float base : {0.0f, 3.14159265f, 1.5707963f}) {
            const float t = base + ang;
            const ImVec2 e{c.x + std::cos(t) * r * 0.78f, c.y + std::sin(t) * r * 0.78f};
            dl->AddLine(c, e, col(scaled(tint, 1.5f)), r * 0.14f);
        }
        dl->AddCircleFilled(c, r * 0.22f, col(scaled(tint, 1.8f)), 32);
        const float top = -1.5707963f + ang;
        dl->AddCircleFilled({c.x + std::cos(top) * r * 0.86f, c.y + std::sin(top) * r * 0.86f}, r * 0.07f,
                            col(1, 0.85f, 0.3f, 1), 16);
    }

    void drawAxisButton(ImDrawList* dl, const AxisButton& btn, ImVec2 a, ImVec2 b) {
        const Color tint = btn.color == Color::white() ? Color{0.14f, 0.15f, 0.18f, 0.72f} : btn.color;
        const Color fill = btn.held() ? Color{0.97f, 0.56f, 0.1f, 0.92f} : tint;
        const float w = b.x - a.x, h = b.y - a.y;
        const float r = std::min(w, h) * 0.22f;
        dl->AddRectFilled({a.x, a.y + 5 * scale}, {b.x, b.y + 5 * scale}, col(0, 0, 0, 0.3f), r);
        dl->AddRectFilled(a, b, col(fill), r);
        dl->AddRect(a, b, col(1, 1, 1, 0.45f), r, 0, 3 * scale);
        const ImU32 icon = col(1, 1, 1, 0.95f);
        const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        const float s = std::min(w, h) * 0.28f;
        if (const auto* arrow = dynamic_cast<const ArrowButton*>(&btn)) {
            const float d = arrow->direction == "left" ? -1.0f : 1.0f;
            dl->AddTriangleFilled({c.x + d * s, c.y}, {c.x - d * s * 0.7f, c.y - s}, {c.x - d * s * 0.7f, c.y + s},
                                  icon);
        } else if (const auto* pedal = dynamic_cast<const Pedal*>(&btn)) {
            // Grooves of a pedal pad, and an arrow for the direction it drives.
            for (int i = 1; i <= 4; ++i) {
                const float y = a.y + h * (0.12f + 0.1f * static_cast<float>(i));
                dl->AddLine({a.x + w * 0.2f, y}, {b.x - w * 0.2f, y}, col(1, 1, 1, 0.3f), 4 * scale);
            }
            const float d = pedal->kind == "reverse" ? 1.0f : -1.0f;
            const float cy = a.y + h * 0.74f;
            dl->AddTriangleFilled({c.x, cy + d * s * 0.7f}, {c.x - s * 0.7f, cy - d * s * 0.4f},
                                  {c.x + s * 0.7f, cy - d * s * 0.4f}, icon);
        }
    }

    // One frame: beginScreen, then widget() for each widget (topmost first), the labels, endScreen.
    ImDrawList* beginScreen(int width, int height, float seconds);
    void endScreen();
    /// Submits one widget (its input and its drawing) at its screen rectangle.
    void widget(ImDrawList* dl, Widget& wd, UiSystem* ui);
    /// Runs `fn` after the frame, through the UI system (widget callbacks change the scene).
    static void queue(UiSystem* ui, std::function<void()> fn);
    void button(ImDrawList* dl, Button& btn, ImVec2 a, ImVec2 b, UiSystem* ui);
    void slider(ImDrawList* dl, Slider& sl, ImVec2 a, ImVec2 b, UiSystem* ui);
    void dropdown(Dropdown& dd, ImVec2 size, UiSystem* ui);
    void inputField(InputField& field, ImVec2 size, UiSystem* ui);
};

GuiRenderer::GuiRenderer() : m_impl(std::make_unique<Impl>()) {}
GuiRenderer::~GuiRenderer() = default;

void GuiRenderer::prepare(const std::string& assetsDir, int width, int height) {
    Impl& d = *m_impl;
    if (d.ctx) return;
    d.assetsDir = assetsDir;
    IMGUI_CHECKVERSION();
    d.ctx = ImGui::CreateContext();
    ImGui::SetCurrentContext(d.ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    d.font = gameFont(true);
    if (d.font.empty()) d.font = gameFont(false);
    if (d.font.empty())
        logLine("ui",
                "no usable DejaVu Sans font found (install fonts-dejavu-core or set DRIFTGARAGE_FONT_BOLD); "
                "widget texts fall back to a font without Cyrillic or Latin Extended letters");
    if (width > 0 && height > 0) {
        d.buildFonts(Impl::uiScale(width, height));
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // kept by the atlas for the GL side's upload
    }
}

std::string GuiRenderer::init(bool glesShaders, const std::string& assetsDir) {
    Impl& d = *m_impl;
    prepare(assetsDir, 0, 0);
    ImGui::SetCurrentContext(d.ctx);
    if (!ImGui_ImplOpenGL3_Init(glesShaders ? "#version 300 es" : "#version 330 core"))
        return "the GUI's OpenGL side could not start";
    d.backendReady = true;
    return {};
}

void GuiRenderer::makeCurrent() { ImGui::SetCurrentContext(m_impl->ctx); }
void* GuiRenderer::context() const { return m_impl->ctx; }
int GuiRenderer::drawCalls() const { return m_impl->drawCalls; }
float GuiRenderer::referencePerPixel() const { return 1.0f / m_impl->scale; }

void GuiRenderer::setPointer(float x, float y, bool down) {
    ImGui::SetCurrentContext(m_impl->ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {x, y};
    io.MouseDown[0] = down;
}

bool GuiRenderer::wantsKeyboard() const {
    ImGui::SetCurrentContext(m_impl->ctx);
    return ImGui::GetIO().WantTextInput;
}

void GuiRenderer::frame(Scene& scene, const std::vector<GuiLabel>& labels, int width, int height, float seconds,
                        UiSystem* ui) {
    Impl& d = *m_impl;
    ImDrawList* dl = d.beginScreen(width, height, seconds);
    std::vector<Widget*> widgets;
    for (Widget* wd : scene.components<Widget>())
        if (wd->object().activeInHierarchy()) widgets.push_back(wd);

    // Items are submitted topmost first, so that the topmost widget under the pointer takes it (ImGui gives a
    // pointer to the first item that claims it), while draw channels keep scene order for the picture.
    ImDrawListSplitter split;
    split.Split(dl, static_cast<int>(widgets.size()) + 1);
    for (int i = static_cast<int>(widgets.size()) - 1; i >= 0; --i) {
        split.SetCurrentChannel(dl, i + 1);
        d.widget(dl, *widgets[static_cast<std::size_t>(i)], ui);
    }
    // Immediate-mode labels of this frame's GUI pass (figures for testers), beneath every widget so that a menu
    // or panel covers them, top to bottom as they were asked for.
    split.SetCurrentChannel(dl, 0);
    d.labels(dl, labels);
    split.Merge(dl);
    d.endScreen();
    // Forget the edit buffers of fields that are gone.
    if (d.buffers.size() > widgets.size() + 16) d.buffers.clear();
}

ImDrawList* GuiRenderer::Impl::beginScreen(int width, int height, float seconds) {
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    scale = uiScale(width, height);
    Widget::setCanvasSize(w / scale, h / scale);
    buildFonts(scale);
    applyStyle(scale);
    io.DisplaySize = {w, h};
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    fontTextureMade = true;
    ImGui::NewFrame();

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({w, h});
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    return ImGui::GetWindowDrawList();
}

void GuiRenderer::Impl::endScreen() {
    ImGui::End();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    drawCalls = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void GuiRenderer::Impl::widget(ImDrawList* dl, Widget& wd, UiSystem* ui) {
    const float s = scale;
    float rx, ry, rw, rh;
    wd.screenRect(rx, ry, rw, rh);
    const ImVec2 a{rx * s, ry * s}, b{(rx + rw) * s, (ry + rh) * s};
    if (b.x - a.x < 1 || b.y - a.y < 1) return;
    ImGui::PushID(&wd);
    ImGui::SetCursorScreenPos(a);
    const ImVec2 size{b.x - a.x, b.y - a.y};
    if (auto* p = dynamic_cast<Panel*>(&wd)) {
        // A visible panel catches the pointer, so that what lies under it (an overlay's background) is not hit.
        if (p->color.a > OnScreenRouter::kSeeThroughAlpha) ImGui::InvisibleButton("##block", size);
        drawPanel(dl, *p, a, b);
    } else if (auto* l = dynamic_cast<Label*>(&wd)) {
        textInBox(dl, static_cast<float>(l->fontSize) * s, a, b, l->color, l->text, l->align);
    } else if (auto* btn = dynamic_cast<Button*>(&wd)) {
        button(dl, *btn, a, b, ui);
    } else if (auto* sl = dynamic_cast<Slider*>(&wd)) {
        slider(dl, *sl, a, b, ui);
    } else if (auto* dd = dynamic_cast<Dropdown*>(&wd)) {
        dropdown(*dd, size, ui);
    } else if (auto* in = dynamic_cast<InputField*>(&wd)) {
        inputField(*in, size, ui);
    } else if (auto* wheel = dynamic_cast<SteeringWheel*>(&wd)) {
        drawWheel(dl, *wheel, a, b);
    } else if (auto* ab = dynamic_cast<AxisButton*>(&wd)) {
        drawAxisButton(dl, *ab, a, b);
    }
    ImGui::PopID();
}

void GuiRenderer::Impl::queue(UiSystem* ui, std::function<void()> fn) {
    if (ui) ui->queue(std::move(fn));
}

void GuiRenderer::Impl::button(ImDrawList* dl, Button& btn, ImVec2 a, ImVec2 b, UiSystem* ui) {
    ImGui::InvisibleButton("##button", {b.x - a.x, b.y - a.y});
    const bool hovered = ImGui::IsItemHovered();
    const bool active = ImGui::IsItemActive();
    if (btn.interactable && !btn.hold) {  // a hold button gets its pointers from the on-screen controls' router
        Button* target = &btn;
        if (ImGui::IsItemActivated()) queue(ui, [target] { target->press(); });
        if (ImGui::IsItemDeactivated()) {
            const ImVec2 m = ImGui::GetIO().MousePos;
            const bool inside = m.x >= a.x && m.x < b.x && m.y >= a.y && m.y < b.y;
            queue(ui, [target, inside] { target->release(inside); });
        }
    }
    drawButton(dl, btn, a, b, hovered && btn.interactable, (active && hovered) || btn.pressed);
}

void GuiRenderer::Impl::slider(ImDrawList* dl, Slider& sl, ImVec2 a, ImVec2 b, UiSystem* ui) {
    const float s = scale;
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 size{b.x - a.x, b.y - a.y};
    ImGui::InvisibleButton("##slider", size);
    const float lo = std::min(sl.minValue, sl.maxValue), hi = std::max(sl.minValue, sl.maxValue);
    const float knobR = size.y * 0.42f;
    const float x0 = a.x + knobR, x1 = b.x - knobR;
    const float t = hi > lo ? (clampf(sl.value, lo, hi) - sl.minValue) / (sl.maxValue - sl.minValue) : 0;
    // A press on the knob grabs it where it was hit, so it does not jump; a press on the track jumps there.
    if (ImGui::IsItemActivated()) {
        const float kx = x0 + (x1 - x0) * clamp01(t);
        grabOffset = std::abs(io.MousePos.x - kx) <= knobR ? kx - io.MousePos.x : 0.0f;
    }
    if (ImGui::IsItemActive() && x1 > x0) {
        const float u = clamp01((io.MousePos.x + grabOffset - x0) / (x1 - x0));
        float v = sl.minValue + (sl.maxValue - sl.minValue) * u;
        if (sl.wholeNumbers) v = std::round(v);
        Slider* target = &sl;
        if (v != sl.value) queue(ui, [target, v] { target->slide(v); });
    }
    const float cy = (a.y + b.y) * 0.5f, kx = x0 + (x1 - x0) * clamp01(t);
    const float track = size.y * 0.22f;
    dl->AddRectFilled({x0, cy - track}, {x1, cy + track}, col(0.07f, 0.09f, 0.13f, 0.85f), track);
    dl->AddRectFilled({x0, cy - track}, {kx, cy + track}, col(0.97f, 0.56f, 0.1f, 1), track);
    dl->AddCircleFilled({kx, cy + 4 * s}, knobR, col(0, 0, 0, 0.3f), 32);
    dl->AddCircleFilled({kx, cy}, knobR, col(1, 1, 1, 1), 32);
    dl->AddCircle({kx, cy}, knobR, col(0.97f, 0.56f, 0.1f, 1), 32, 4 * s);
}

void GuiRenderer::Impl::dropdown(Dropdown& dd, ImVec2 size, UiSystem* ui) {
    const float px = static_cast<float>(dd.fontSize) * scale;
    ImGui::PushFont(fontFor(px));
    ImGui::SetWindowFontScale(px / ImGui::GetFont()->FontSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {px * 0.5f, std::max(0.0f, (size.y - px) * 0.5f)});
    ImGui::SetNextItemWidth(size.x);
    const bool valid = dd.value >= 0 && dd.value < static_cast<int>(dd.options.size());
    const std::string preview = valid ? dd.options[static_cast<std::size_t>(dd.value)] : std::string();
    // The list as tall as its rows, at most eight (more scroll, as in the combo's own default): the combo's own fit
    // left the last row's lower few pixels outside the list, where a click did nothing.
    const float rowHeight = px * 1.5f;
    const ImGuiStyle& style = ImGui::GetStyle();
    const int rowsShown = std::min(static_cast<int>(dd.options.size()), 8);
    const float listHeight =
        static_cast<float>(rowsShown) * (rowHeight + style.ItemSpacing.y) + 2.0f * style.WindowPadding.y;
    ImGui::SetNextWindowSizeConstraints({size.x, listHeight}, {FLT_MAX, listHeight});
    if (ImGui::BeginCombo("##dropdown", preview.c_str())) {
        Dropdown* target = &dd;
        for (int k = 0; k < static_cast<int>(dd.options.size()); ++k) {
            const bool selected = k == dd.value;
            if (ImGui::Selectable(dd.options[static_cast<std::size_t>(k)].c_str(), selected, 0, {0, rowHeight}))
                queue(ui, [target, k] { target->select(k); });
        }
        ImGui::EndCombo();
    }
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

void GuiRenderer::Impl::inputField(InputField& field, ImVec2 size, UiSystem* ui) {
    InputField* in = &field;
    const float px = static_cast<float>(in->fontSize) * scale;
    std::string& buf = buffers[in];
    const int limit = in->characterLimit;
    // Room for `limit` characters of up to 4 bytes each, and the terminator.
    const std::size_t cap = limit > 0 ? static_cast<std::size_t>(limit) * 4 + 1 : 512;
    const ImGuiID id = ImGui::GetID("##field");
    const bool editing = ImGui::GetActiveID() == id;
    if (!editing) buf = in->text.substr(0, utf8CutPosition(in->text, limit));
    buf.resize(cap, '\0');
    ImGui::PushFont(fontFor(px));
    ImGui::SetWindowFontScale(px / ImGui::GetFont()->FontSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {px * 0.5f, std::max(0.0f, (size.y - px) * 0.5f)});
    ImGui::SetNextItemWidth(size.x);
    FieldEdit edit{limit, in, {}};
    const bool changed = ImGui::InputTextWithHint("##field", in->placeholder.c_str(), buf.data(), cap,
                                                  ImGuiInputTextFlags_CallbackEdit, limitCallback, &edit);
    const std::string now(buf.c_str());
    if (changed) queue(ui, [in, now] { in->text = now; });
    if (!edit.refused.empty())
        queue(ui, [in, r = edit.refused] {
            in->refused = r;
            ++in->refusals;
        });
    if (ImGui::IsItemDeactivatedAfterEdit()) queue(ui, [in, now] { in->type(now); });
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

}  // namespace platform

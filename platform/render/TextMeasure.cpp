/*
 * Bakes one font file at a small and a large size into an ImGui atlas held in memory, then answers
 * questions about text from those glyphs. A successful load must come before any measurement,
 * since the font pointers are null until then. Each measurement picks the baked size by the pixel
 * size asked for and lets ImGui scale it.
 */
#include "platform/render/TextMeasure.hpp"

#include <imgui.h>

#include <algorithm>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/FontFile.hpp"
#include "platform/render/GuiFonts.hpp"

namespace platform {

// Pairs of first and last code point, both included, closed by a 0; the pair 0x2212, 0x2212 adds a
// single character.
const std::uint16_t kGuiGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x024F, 0x0250, 0x02AF, 0x0400,
                                         0x052F, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2212, 0x2212,
                                         0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};

struct TextMeasure::Impl {
    FontFace face;  ///< Declared before the atlas, which borrows its bytes: destroyed after it.
    ImFontAtlas atlas;
    ImFont* small = nullptr;
    ImFont* large = nullptr;
    ImFont* fontFor(float px) const { return px > kGuiSmallFontPx * 1.2f ? large : small; }
};

TextMeasure::TextMeasure() : m_impl(std::make_unique<Impl>()) {}
TextMeasure::~TextMeasure() = default;

std::string TextMeasure::load(const std::string& fontFile) {
    Impl& d = *m_impl;
    FontFace face = chooseFont({fontFile}, {});
    if (face.empty()) return "the font file \"" + fontFile + "\" cannot be used (the log says why)";
    // The atlas is emptied before the face is replaced, because it points into the old face's
    // bytes. An unusable file returns above this, leaving the earlier fonts in place.
    d.atlas.Clear();
    d.face = std::move(face);
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    // The bytes belong to `face`; otherwise the atlas would free them itself.
    cfg.FontDataOwnedByAtlas = false;
    const auto* ranges = reinterpret_cast<const ImWchar*>(kGuiGlyphRanges);
    void* bytes = const_cast<unsigned char*>(d.face.data->data());
    const int size = static_cast<int>(d.face.data->size());
    d.small = d.atlas.AddFontFromMemoryTTF(bytes, size, kGuiSmallFontPx, &cfg, ranges);
    cfg.OversampleH = kGuiLargeFontOversampleH;
    d.large = d.atlas.AddFontFromMemoryTTF(bytes, size, kGuiLargeFontPx, &cfg, ranges);
    if (!d.small || !d.large || !d.atlas.Build()) return "the font \"" + fontFile + "\" could not be baked";
    return {};
}

// The huge maximum width and the wrap width of 0 keep ImGui from cutting or wrapping the text.
float TextMeasure::width(const std::string& text, float px) const {
    return m_impl->fontFor(px)->CalcTextSizeA(px, 1e9f, 0.0f, text.c_str(), text.c_str() + text.size()).x;
}

float TextMeasure::lineHeight(float px) const {
    return m_impl->fontFor(px)->CalcTextSizeA(px, 1e9f, 0.0f, "Ag", nullptr).y;
}

std::vector<char32_t> TextMeasure::missingGlyphs(const std::string& text) const {
    std::vector<char32_t> out;
    const ImFont* f = m_impl->small;
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\n' || std::find(out.begin(), out.end(), c) != out.end()) continue;
        // The range test comes first because ImWchar may have 16 bits: U+1F600 would be cut to
        // 0xF600 and looked up as another character.
        if (c > 0xFFFF || !f->FindGlyphNoFallback(static_cast<ImWchar>(c))) out.push_back(c);
    }
    return out;
}

// With an allowed width of 90 (`boxWidth` times the fill factor), a text 120 wide gives 90 / 120 =
// 0.75. Text without width returns 1, which also avoids dividing by zero.
float TextMeasure::shrinkToFit(const std::string& text, float px, float boxWidth) const {
    const float w = width(text, px);
    if (w <= boxWidth * kGuiTextFill || w <= 0) return 1.0f;
    return boxWidth * kGuiTextFill / w;
}

}  // namespace platform

/*
 * Measures interface text with a font baked at two sizes into a private ImGui atlas. load() has to
 * succeed, shown by an empty string, before anything is measured, because the other methods use
 * the font pointers it sets. Widths and line heights go through fontFor(), which picks one of the
 * two baked fonts, and shrinkToFit() builds on width().
 */
#include "platform/ui/TextMeasure.hpp"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/FontAtlas.hpp"
#include "platform/ui/GuiFonts.hpp"

namespace platform {

// Inclusive first/last pairs ended by a zero. load() reinterprets the table as ImWchar, so that
// type must be 16 bits wide.
const std::uint16_t kGuiGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x024F, 0x0250, 0x02AF, 0x0400, 0x052F,
                                         0x2000, 0x206F, 0x2190, 0x21FF, 0x2212, 0x2212, 0x25A0, 0x25FF, 0x2600, 0x26FF,
                                         0x2700, 0x27BF, 0};

struct TextMeasure::Impl {
    ImFontAtlas atlas;
    ImFont* small = nullptr;
    ImFont* large = nullptr;
    ImFont* fontFor(float px) const { return px > kGuiSmallFontPx * 1.2f ? large : small; }
};

TextMeasure::TextMeasure() : m_impl(std::make_unique<Impl>()) {}
TextMeasure::~TextMeasure() = default;

std::string TextMeasure::load(const std::string& fontFile) {
    std::error_code ec;
    if (fontFile.empty() || !std::filesystem::is_regular_file(fontFile, ec)) return "no font file \"" + fontFile + "\"";
    Impl& d = *m_impl;
    d.atlas.Clear();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    const auto* ranges = reinterpret_cast<const ImWchar*>(kGuiGlyphRanges);
    d.small = d.atlas.AddFontFromFileTTF(fontFile.c_str(), kGuiSmallFontPx, &cfg, ranges);
    d.large = d.atlas.AddFontFromFileTTF(fontFile.c_str(), kGuiLargeFontPx, &cfg, ranges);
    if (!d.small || !d.large || !d.atlas.Build()) return "the font \"" + fontFile + "\" could not be baked";
    return {};
}

float TextMeasure::width(const std::string& text, float px) const {
    // A wrap width of 0 turns wrapping off, so the result is the widest line between explicit line
    // breaks.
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
        // The range test comes first because the cast would cut a larger code point down to an
        // unrelated 16-bit one.
        if (c > 0xFFFF || !f->FindGlyphNoFallback(static_cast<ImWchar>(c))) out.push_back(c);
    }
    return out;
}

float TextMeasure::shrinkToFit(const std::string& text, float px, float boxWidth) const {
    const float w = width(text, px);
    // Empty text has width 0 and leaves here, before the division.
    if (w <= boxWidth * kGuiTextFill || w <= 0) return 1.0f;
    return boxWidth * kGuiTextFill / w;
}

}  // namespace platform

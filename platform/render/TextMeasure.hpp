#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Measures widget texts exactly as the widget drawing sets them (the same font file, sizes and glyph ranges),
/// without a window or GL: for the check that every text of every language fits its widget.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    /// Bakes the two GUI font sizes from `fontFile`. Error message or empty.
    std::string load(const std::string& fontFile);

    /// Width and height of one line of `text` at `px` reference pixels.
    float width(const std::string& text, float px) const;
    float lineHeight(float px) const;
    /// Code points of `text` that the GUI font cannot draw (they would show as "?"), in order, once each.
    std::vector<char32_t> missingGlyphs(const std::string& text) const;
    /// How much of its size `text` must be shrunk to fit a box `boxWidth` wide (1 = not at all); the drawing
    /// shrinks to at most kGuiTextMinShrink, so a smaller figure is an overflow.
    float shrinkToFit(const std::string& text, float px, float boxWidth) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform

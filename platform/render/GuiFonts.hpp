#pragma once

#include <cstdint>

namespace platform {

// How the widget drawing sets its texts, shared by the drawing and by the check that every text of the
// catalogue fits its widget.

/// Reference sizes (1080 px high frame) of the two rasterised font sizes; texts scale from the nearer one.
constexpr float kGuiSmallFontPx = 34.0f;
constexpr float kGuiLargeFontPx = 76.0f;
/// Horizontal oversampling of the large size (the small one has 2): its glyphs are big enough to place on whole
/// pixels, and without it the atlas to rasterise and upload at start-up is a third smaller.
constexpr int kGuiLargeFontOversampleH = 1;
/// Share of a widget's width that a one-line text may take before it is drawn smaller.
constexpr float kGuiTextFill = 0.96f;
/// Smallest share of its size that a too-wide text is shrunk to; a text that needs less overflows its widget.
constexpr float kGuiTextMinShrink = 0.55f;

/// Glyph ranges of the game's languages (Latin, Latin Extended A/B, IPA for ə, Cyrillic, punctuation) and,
/// besides the letters, the minus sign (−), arrows (← → ↑ ↓), geometric shapes (▶ ■ ●), miscellaneous symbols (⚙ ★ ♪) and
/// dingbats (✓ ✕ ➡), as pairs of first and last code point ending in 0. Code points the face lacks are skipped
/// by the atlas and draw as "?".
extern const std::uint16_t kGuiGlyphRanges[];

}  // namespace platform

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A font file's bytes, read once and checked: the atlases bake from these bytes, so what was checked is what
/// is used even if the file changes on disk afterwards.
struct FontFace {
    std::string path;
    std::shared_ptr<const std::vector<unsigned char>> data;
    bool empty() const { return !data; }
};

/// Checks that TrueType bytes (a .ttf, or the first face of a .ttc) can be baked without reading outside them
/// or tripping the rasteriser's asserts: the table directory and every table the rasteriser reads lie inside the
/// file, the character map is of a format it handles and well formed, and the outline of every glyph an atlas may
/// bake (the code points `fontCheckCovers` accepts and those of `needed`) decodes, composites included. Returns
/// why the bytes cannot be used, or empty. `missing` (when given) gets the code points of `needed` without a glyph.
std::string checkFont(const std::vector<unsigned char>& data, const std::u32string& needed,
                      std::u32string* missing = nullptr);

/// True when `c` lies in the ranges `checkFont` always checks: every range that the widget or the 3D text atlas
/// bakes.
bool fontCheckCovers(char32_t c);

/// Font files to try for the texts, best first: $DRIFTGARAGE_FONT_BOLD (bold) or $DRIFTGARAGE_FONT when set, then
/// the TrueType faces the system's font configuration offers for DejaVu Sans (Bold), nearest first.
std::vector<std::string> fontCandidates(bool bold);

/// The first candidate that reads, checks sound and has a glyph for every code point of `needed`. Each one passed
/// over gives one log line (category "font") naming the file and why. When every sound one lacks something, the
/// one that lacks fewest. Empty when none is sound.
FontFace chooseFont(const std::vector<std::string>& candidates, const std::u32string& needed);

/// Code points the text fonts must have: every text of the message catalogue (all languages) and those added.
std::u32string fontNeeds();
/// Adds the code points of `utf8` to `fontNeeds()`: what the game draws besides the catalogue (the plates).
void addFontNeeds(std::string_view utf8);

/// The font of the game's texts (bold: the widgets'): `chooseFont(fontCandidates(bold), fontNeeds())`, chosen
/// once per process for each override and set of needs.
FontFace gameFont(bool bold);

}  // namespace platform

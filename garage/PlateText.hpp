#pragma once

#include <string>

namespace game {

// What a number plate can hold: the characters its 3D text can draw (Latin with the Azerbaijani and Turkish
// letters, Cyrillic, digits, space, hyphen and the like), one user-perceived character (grapheme cluster) each, in
// NFC so that a letter typed with a combining accent becomes the precomposed letter.

/// True when the plate can show `cluster` (one grapheme cluster, in NFC): a single drawable code point that is
/// not a control or format character.
bool plateCanShow(const std::string& cluster);
/// What the plate field keeps of `typed`: its clusters in NFC that the plate can show; the others are appended
/// to `refused`. The plate's limit then counts clusters (each kept one is one code point).
std::string plateFilter(const std::string& typed, std::string& refused);
/// A stored plate as the plates draw it: every cluster the plate cannot show (from an older or edited store)
/// is one "?"; the stored text itself is left as it is.
std::string plateShown(const std::string& stored);
/// Refused clusters as the plate panel names them: visible ones as themselves, the rest as U+XXXX, with spaces.
std::string refusedForMessage(const std::string& refused);

}  // namespace game

#pragma once

#include <string>
#include <vector>

namespace platform {

/// UTF-8 text as code points; a byte that does not start a well-formed sequence decodes as U+FFFD, one each.
std::u32string utf8Decode(const std::string& s);
std::string utf8Encode(const std::u32string& s);
std::string utf8Encode(char32_t c);

/// Canonical composition (NFC) for the letters the game draws: a letter followed by combining marks becomes the
/// precomposed letter where Latin, Latin Extended, IPA or Cyrillic has one ("e" + U+0301 -> "é", "I" + U+0307 ->
/// "İ"). Marks that compose with nothing are kept, in canonical order.
std::string toNfc(const std::string& s);

/// The user-perceived characters of `s`: a base with its combining marks, variation selectors, emoji modifiers
/// and zero-width-joined followers; a regional-indicator pair (a flag); CR LF. Each as UTF-8, in order.
std::vector<std::string> graphemeClusters(const std::string& s);

/// `s` safe for a terminal or a log line: control characters (C0, DEL, C1), line and paragraph separators and
/// the bidirectional controls are written as escapes (\n, \t, \r, \x1b, \u{202e}), a backslash as "\\", and
/// bytes that are not UTF-8 as \xHH.
std::string escapeControls(const std::string& s);

}  // namespace platform

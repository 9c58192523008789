/*
 * Converts between UTF-8 and code points, and builds composition, cluster splitting and log
 * escaping on top of that. sequenceAt() is the one strict decoder: utf8Decode() and
 * escapeControls() both step through text with it and differ in what they write for a bad byte.
 * toNfc() and graphemeClusters() decode the whole text, work on code points and encode the result
 * again. The composition and combining-class tables come from an included file, which needs the
 * two structs declared before it.
 */
#include "platform/ui/Unicode.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace platform {

namespace {

struct Composition {
    char32_t base, mark, composed;
};
struct CombiningClass {
    char32_t mark;
    int ccc;
};

#include "platform/ui/ComposeTable.inc"

// Binary search, so kCombiningClasses must stay sorted by mark. A mark that is not in the table
// gets 0, which toNfc() takes to mean "not a reorderable mark".
int combiningClass(char32_t c) {
    const auto* end = std::end(kCombiningClasses);
    const auto* it = std::lower_bound(std::begin(kCombiningClasses), end, c,
                                      [](const CombiningClass& e, char32_t v) { return e.mark < v; });
    return it != end && it->mark == c ? it->ccc : 0;
}

// Returns 0 when the pair has no composed form, which toNfc() tests for.
char32_t compose(char32_t base, char32_t mark) {
    const auto* end = std::end(kCompositions);
    const auto* it = std::lower_bound(std::begin(kCompositions), end, std::pair(base, mark),
                                      [](const Composition& e, const std::pair<char32_t, char32_t>& v) {
                                          // kCompositions must be sorted by base first and by mark
                                          // within one base, to match this comparison.
                                          return e.base != v.first ? e.base < v.first : e.mark < v.second;
                                      });
    return it != end && it->base == base && it->mark == mark ? it->composed : 0;
}

bool isCombining(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x483 && c <= 0x489) || (c >= 0x591 && c <= 0x5BD) ||
           (c >= 0x610 && c <= 0x61A) || (c >= 0x64B && c <= 0x65F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) ||
           combiningClass(c) != 0;
}

/// Code points that stay with the character before them in one cluster.
bool extendsCluster(char32_t c) {
    return isCombining(c) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool regionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

/// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t sequenceAt(const std::string& s, std::size_t i, char32_t& out) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length; a continuation byte or an impossible lead
    // byte gives 0.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // The shifted mask strips the length bits. For the bytes C3 A9 the length is 2, the mask 0x1F,
    // and 0xC3 leaves 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length. The bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80,
    // and are refused.
    if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    out = cp;
    return len;
}

}  // namespace

std::u32string utf8Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = sequenceAt(s, i, cp);
        out.push_back(len ? cp : 0xFFFD);
        // A bad byte advances by one only, so a well-formed sequence right after it is still
        // found.
        i += len ? len : 1;
    }
    return out;
}

// Writes the shortest form for the value: U+20AC takes three bytes, E2 82 AC.
std::string utf8Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string utf8Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += utf8Encode(c);
    return out;
}

// Takes one base at a time with the run of marks behind it, and tries to fold each mark into the
// base. A mark at the very start of the text has no letter before it and is itself taken as the
// base.
std::string toNfc(const std::string& s) {
    const std::u32string in = utf8Decode(s);
    std::u32string out;
    for (std::size_t i = 0; i < in.size();) {
        char32_t base = in[i++];
        // The marks that follow, in canonical order (a stable sort by combining class).
        std::u32string marks;
        while (i < in.size() && combiningClass(in[i]) != 0) marks.push_back(in[i++]);
        // The sort must be stable: marks of equal class keep their typed order, which is
        // significant.
        std::stable_sort(marks.begin(), marks.end(),
                         [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
        std::u32string kept;
        int lastKeptClass = -1;
        for (char32_t m : marks) {
            // A kept mark of the same class stands between the base and this one (it is "blocked").
            const int ccc = combiningClass(m);
            // A composed mark leaves lastKeptClass alone, so another of the same class may still
            // join the base. Once a mark of class 230 is kept, the next one of class 230 fails 230
            // < 230 and is kept too.
            const char32_t c = lastKeptClass < ccc ? compose(base, m) : 0;
            if (c) {
                base = c;
            } else {
                kept.push_back(m);
                lastKeptClass = ccc;
            }
        }
        out.push_back(base);
        out += kept;
    }
    return utf8Encode(out);
}

std::vector<std::string> graphemeClusters(const std::string& s) {
    const std::u32string cps = utf8Decode(s);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < cps.size();) {
        std::u32string cluster(1, cps[i++]);
        // CR LF is joined here because the branch for extenders below excludes control characters,
        // which stand alone.
        if (cluster[0] == U'\r' && i < cps.size() && cps[i] == U'\n') {
            cluster.push_back(cps[i++]);
        } else if (regionalIndicator(cluster[0]) && i < cps.size() && regionalIndicator(cps[i])) {
            cluster.push_back(cps[i++]);
        } else if (cluster[0] >= 0x20 && cluster[0] != 0x7F) {
            while (i < cps.size()) {
                if (extendsCluster(cps[i])) {
                    // Noted before the index moves on. A person, U+200D and a second person thus
                    // end up in one cluster of three code points.
                    const bool joiner = cps[i] == 0x200D;
                    cluster.push_back(cps[i++]);
                    // A zero-width joiner glues the next character on (emoji sequences).
                    if (joiner && i < cps.size()) cluster.push_back(cps[i++]);
                } else {
                    break;
                }
            }
        }
        // Encoded from the decoded text, so a malformed input byte comes back as the three bytes
        // of U+FFFD.
        out.push_back(utf8Encode(cluster));
    }
    return out;
}

std::string escapeControls(const std::string& s) {
    std::string out;
    char buf[16];
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = sequenceAt(s, i, cp);
        if (!len) {
            // The inner cast keeps a byte such as 0xFF from being sign-extended and printed as
            // ffffffff.
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(s[i])));
            out += buf;
            ++i;
            continue;
        }
        // Doubling the backslash keeps typed text that looks like an escape distinct from a real
        // one.
        if (cp == '\\') out += "\\\\";
        else if (cp == '\n') out += "\\n";
        else if (cp == '\r') out += "\\r";
        else if (cp == '\t') out += "\\t";
        else if (cp < 0x20 || cp == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
            out += buf;
        } else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
                   (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0x061C) {
            std::snprintf(buf, sizeof buf, "\\u{%04x}", static_cast<unsigned>(cp));
            out += buf;
        } else {
            // Printable text is copied as its original bytes, with no re-encoding.
            out.append(s, i, len);
        }
        i += len;
    }
    return out;
}

}  // namespace platform

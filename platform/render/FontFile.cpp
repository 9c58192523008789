/*
 * Picks the font file the texts are drawn with and proves its bytes usable before an atlas bakes
 * from them. Candidate paths come from an environment override and then fontconfig or a fixed
 * path; each is read whole into memory and walked by a checker that follows table directory, table
 * sizes, character map and outlines, in that order, because each stage relies on the bounds proved
 * by the one before. A font that passes but lacks characters is kept as a fallback. The characters
 * wanted are gathered from the message catalogue and a mutex-guarded list that callers extend. The
 * result is cached per weight, override and set of characters.
 */
#include "platform/render/FontFile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#ifdef DG_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Unicode.hpp"

namespace platform {

namespace {

/// Every range the widget atlas or the 3D text atlas bakes (each bakes every glyph its ranges map, used or not).
constexpr char32_t kCheckedRanges[][2] = {{0x20, 0x2AF},    {0x400, 0x52F},   {0x2000, 0x206F},
                                          {0x2190, 0x21FF}, {0x2212, 0x2212}, {0x25A0, 0x27BF}};

/// Composite glyphs nest at most this deep, and one glyph expands to at most this many points: real fonts stay
/// far below both, a crafted file would otherwise recurse without end or allocate without bound.
constexpr int kMaxCompositeDepth = 16;
// 65536 points. A simple glyph can just reach this, as its last point index is 16 bits wide; only
// sums over components can pass it.
constexpr std::uint64_t kMaxGlyphPoints = 1u << 16;

// Pads to at least four digits, so 0x41 gives U+0041. The buffer holds the prefix, eight digits
// and the terminator.
std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

/// Reads big-endian fields of the file; every read is checked against a limit first.
class Bytes {
public:
    // Keeps a bare pointer into the vector, which must outlive this object and not be resized
    // meanwhile.
    explicit Bytes(const std::vector<unsigned char>& d) : m_p(d.data()), m_n(d.size()) {}
    std::size_t size() const { return m_n; }
    /// True when [off, off + len) lies within [0, limit) and the file.
    bool fits(std::uint64_t off, std::uint64_t len, std::uint64_t limit) const {
        // The limit is cut to the file size first, and the length is compared with what is left
        // after `off` instead of adding the two, so huge values cannot wrap. With off 10, len 5
        // and end 12, 5 <= 2 fails.
        const std::uint64_t end = std::min<std::uint64_t>(limit, m_n);
        return off <= end && len <= end - off;
    }
    // This and the wider readers below do no check of their own: call fits() for the range first,
    // or rely on a table length already proved.
    std::uint8_t u8(std::size_t o) const { return m_p[o]; }
    std::uint16_t u16(std::size_t o) const { return static_cast<std::uint16_t>(m_p[o] << 8 | m_p[o + 1]); }
    std::int16_t s16(std::size_t o) const { return static_cast<std::int16_t>(u16(o)); }
    std::uint32_t u32(std::size_t o) const {
        // Each byte is widened before its shift: a byte of 0x80 or more shifted by 24 as a plain
        // int would run into the sign bit.
        return static_cast<std::uint32_t>(m_p[o]) << 24 | static_cast<std::uint32_t>(m_p[o + 1]) << 16 |
               static_cast<std::uint32_t>(m_p[o + 2]) << 8 | m_p[o + 3];
    }

private:
    const unsigned char* m_p;
    std::size_t m_n;
};

// A table's place as an absolute offset into the file, also for a face inside a collection.
struct Table {
    std::size_t off = 0, len = 0;
    bool found = false;
    std::size_t end() const { return off + len; }
};

/// The checks, in the order the rasteriser reads: each step follows the reads it makes and checks their bounds
/// first, so that a file these checks pass is read only inside itself.
class Checker {
public:
    explicit Checker(const std::vector<unsigned char>& data) : b(data) {}

    // `needed` must be sorted, since the binary search below depends on it; checkFont() sees to
    // that. Returns the first fault found, or an empty string.
    std::string run(const std::u32string& needed, std::u32string* missing) {
        if (std::string e = directory(); !e.empty()) return e;
        if (std::string e = tables(); !e.empty()) return e;
        if (std::string e = characterMap(); !e.empty()) return e;
        // The set merges the wanted characters with the fixed ranges, so each is looked up once
        // and `missing` fills in ascending order.
        std::set<char32_t> cps(needed.begin(), needed.end());
        for (const auto& r : kCheckedRanges)
            for (char32_t c = r[0]; c <= r[1]; ++c) cps.insert(c);
        // Sized only now, because tables() has just read the glyph count.
        m_state.assign(m_numGlyphs, 0);
        m_points.assign(m_numGlyphs, 0);
        // Glyph 0 stands in for every character without a mapping, so it is checked even if no
        // lookup leads to it.
        if (std::string e = glyph(0, 0); !e.empty()) return "glyph 0: " + e;
        for (char32_t c : cps) {
            std::uint32_t g = 0;
            if (std::string e = lookup(c, g); !e.empty()) return "the character map at " + hex(c) + ": " + e;
            // This must come before glyph(), which indexes the per-glyph vectors with `g`
            // unchecked.
            if (g >= m_numGlyphs)
                return "the character map sends " + hex(c) + " to glyph " + std::to_string(g) + " of " +
                       std::to_string(m_numGlyphs);
            if (g == 0) {
                // Only characters the caller asked for are reported; gaps in the fixed ranges are
                // normal and pass silently.
                if (missing && std::binary_search(needed.begin(), needed.end(), c)) missing->push_back(c);
                continue;
            }
            if (std::string e = glyph(g, 0); !e.empty()) return "the glyph of " + hex(c) + ": " + e;
        }
        return {};
    }

private:
    Bytes b;
    // Start of the face's table directory: 0 for a plain font, the first face's offset for a
    // collection.
    std::size_t m_face = 0;
    Table m_cmap, m_head, m_hhea, m_hmtx, m_maxp, m_loca, m_glyf;
    std::uint32_t m_numGlyphs = 0;
    // 0: 'loca' holds 16-bit offsets stored halved; 1: full 32-bit offsets.
    int m_locFormat = 0;
    std::size_t m_map = 0;  ///< The character map subtable the rasteriser picks (absolute offset).
    std::uint16_t m_format = 0;
    std::vector<std::uint8_t> m_state;    ///< Per glyph: 0 unchecked, 1 being checked, 2 sound.
    std::vector<std::uint64_t> m_points;  ///< Per sound glyph: its points, composites expanded.

    std::string directory() {
        // The 12-byte header covers the tag at 0 and the table count at 4, so a plain font needs
        // no further check for either.
        if (b.size() < 12) return "too short for a font (" + std::to_string(b.size()) + " bytes)";
        std::uint32_t tag = b.u32(0);
        if (tag == 0x74746366) {  // 'ttcf': a collection, of which the first face is used
            if (!b.fits(0, 16, b.size()) || b.u32(8) == 0) return "a font collection without faces";
            m_face = b.u32(12);
            if (!b.fits(m_face, 12, b.size())) return "the first face of the collection lies past the end";
            // Read again from the face itself, so that the outline tests below judge plain fonts
            // and collection faces alike.
            tag = b.u32(m_face);
        }
        if (tag == 0x4F54544F) return "not TrueType outlines (CFF)";
        if (tag != 0x00010000 && tag != 0x74727565) return "not a TrueType font";
        const std::uint32_t count = b.u16(m_face + 4);
        if (!b.fits(m_face + 12, 16ull * count, b.size())) return "the table directory runs past the end";
        // The first record of a tag is the one the rasteriser takes.
        auto find = [&](const char* name, Table& t) {
            const std::uint32_t want = static_cast<std::uint32_t>(name[0]) << 24 |
                                       static_cast<std::uint32_t>(name[1]) << 16 |
                                       static_cast<std::uint32_t>(name[2]) << 8 | static_cast<std::uint32_t>(name[3]);
            // Stops at the first match. The count is a 16-bit value, so 16 * i stays far below the
            // 32-bit limit.
            for (std::uint32_t i = 0; i < count && !t.found; ++i) {
                const std::size_t rec = m_face + 12 + 16 * i;
                if (b.u32(rec) != want) continue;
                t.found = true;
                t.off = b.u32(rec + 8);
                t.len = b.u32(rec + 12);
            }
            if (!t.found) return std::string("no '") + name + "' table";
            // Once this holds, a check against a table's end is also a check against the end of
            // the file.
            if (!b.fits(t.off, t.len, b.size())) return std::string("the '") + name + "' table runs past the end";
            return std::string();
        };
        for (auto [name, t] : {std::pair{"cmap", &m_cmap},
                               {"head", &m_head},
                               {"hhea", &m_hhea},
                               {"hmtx", &m_hmtx},
                               {"maxp", &m_maxp},
                               {"loca", &m_loca},
                               {"glyf", &m_glyf}})
            if (std::string e = find(name, *t); !e.empty()) return e;
        return {};
    }

    std::string tables() {
        // Covers the fields read here at 18 and 50; glyph() reads the units per em again without a
        // check on the strength of this.
        if (m_head.len < 54) return "the 'head' table is too short";
        if (b.u16(m_head.off + 18) == 0) return "the units per em are 0";
        m_locFormat = b.s16(m_head.off + 50);
        if (m_locFormat != 0 && m_locFormat != 1) return "an unknown glyph location format";
        if (m_maxp.len < 6) return "the 'maxp' table is too short";
        m_numGlyphs = b.u16(m_maxp.off + 4);
        if (m_numGlyphs == 0) return "no glyphs";
        if (m_hhea.len < 36) return "the 'hhea' table is too short";
        const std::uint32_t metrics = b.u16(m_hhea.off + 34);
        // At least one metric must exist, and there may be no more of them than glyphs.
        if (metrics == 0 || metrics > m_numGlyphs) return "the count of horizontal metrics is out of range";
        if (m_hmtx.len < 4ull * metrics) return "the 'hmtx' table is too short";
        const std::uint64_t entry = m_locFormat ? 4 : 2;
        // One entry more than there are glyphs, since a glyph ends where the next begins. 100
        // glyphs in format 0 need 2 * 101 = 202 bytes. location() reads entries g and g + 1
        // unchecked because of this.
        if (m_loca.len < entry * (m_numGlyphs + 1ull)) return "the 'loca' table is too short";
        return {};
    }

    std::string characterMap() {
        if (m_cmap.len < 4) return "the 'cmap' table is too short";
        const std::uint32_t count = b.u16(m_cmap.off + 2);
        if (!b.fits(m_cmap.off + 4, 8ull * count, m_cmap.end())) return "the 'cmap' records run past the table";
        // The rasteriser takes the last Unicode subtable (platform 0, or 3 with encoding 1 or 10).
        std::uint64_t map = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t rec = m_cmap.off + 4 + 8 * i;
            const std::uint16_t platform = b.u16(rec), encoding = b.u16(rec + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                map = m_cmap.off + static_cast<std::uint64_t>(b.u32(rec + 4));
        }
        // Offset 0 is the tag of the file itself, so it can serve as the mark for "none found".
        if (map == 0) return "no Unicode character map";
        if (!b.fits(map, 2, m_cmap.end())) return "the character map lies past its table";
        m_map = static_cast<std::size_t>(map);
        m_format = b.u16(m_map);
        if (m_format != 0 && m_format != 4 && m_format != 6 && m_format != 12 && m_format != 13)
            return "a character map of format " + std::to_string(m_format);
        if (m_format == 4) {
            if (!b.fits(m_map, 14, m_cmap.end())) return "the character map is too short";
            // The header stores twice the segment count, hence the halving.
            const std::uint32_t seg = b.u16(m_map + 6) >> 1;
            if (seg == 0) return "a character map without segments";
            // The four arrays of segCount entries and the pad word must lie in the table.
            if (!b.fits(m_map + 14, 8ull * seg + 2, m_cmap.end())) return "the character map's segments run past it";
        }
        return {};
    }

    /// The glyph of `c` as the rasteriser finds it, every read checked.
    std::string lookup(char32_t c, std::uint32_t& glyphOut) {
        const std::size_t end = m_cmap.end();
        const std::size_t m = m_map;
        glyphOut = 0;
        // Bounds a 16-bit read by the end of the 'cmap' table rather than the subtable's own
        // length field. Takes 64-bit positions, so the sums passed in cannot wrap.
        auto read16 = [&](std::uint64_t at, std::uint16_t& v) {
            if (!b.fits(at, 2, end)) return false;
            v = b.u16(static_cast<std::size_t>(at));
            return true;
        };
        const std::string past = "a read past the table";
        if (m_format == 0) {
            std::uint16_t bytes = 0;
            if (!read16(m + 2, bytes)) return past;
            // The glyph bytes follow a 6-byte header, so a length of 262 covers codes 0 to 255.
            // The signed subtraction makes a length below 6 negative, and then no character
            // matches.
            if (static_cast<std::int64_t>(c) < static_cast<std::int64_t>(bytes) - 6) {
                if (!b.fits(m + 6 + c, 1, end)) return past;
                glyphOut = b.u8(m + 6 + c);
            }
        } else if (m_format == 6) {
            std::uint16_t first = 0, count = 0;
            if (!read16(m + 6, first) || !read16(m + 8, count)) return past;
            // Example: first 32 and count 96 put character 65 at entry 33, which is read at m + 10
            // + 66.
            if (c >= first && c < static_cast<std::uint32_t>(first) + count) {
                std::uint16_t g = 0;
                if (!read16(m + 10 + (c - first) * 2ull, g)) return past;
                glyphOut = g;
            }
        } else if (m_format == 4) {
            // Format 4 holds 16-bit codes only; a higher character counts as unmapped, not as an
            // error.
            if (c > 0xFFFF) return {};
            const std::uint32_t seg = b.u16(m + 6) >> 1;
            std::uint32_t range = b.u16(m + 8) >> 1;
            std::uint32_t selector = b.u16(m + 10);
            const std::uint32_t shift = b.u16(m + 12) >> 1;
            const std::uint64_t endCount = m + 14;
            std::uint64_t search = endCount;
            std::uint16_t v = 0;
            // A halving search for the first segment whose end is not below `c`. With ends 7F, FF,
            // 17F, 52F, FFFF (hex) the header gives range 4, selector 2, shift 1. For 150 the end
            // at index 1, FF, is passed, so the search starts there.
            if (!read16(search + shift * 2ull, v)) return past;
            if (c >= v) search += shift * 2ull;
            if (search < 2) return past;
            // One entry back, so that the loop's steps of at least one land on the candidate ends;
            // the matching += 2 after the loop undoes it. In the example the index goes from 1 to
            // 0.
            search -= 2;
            // The header's search fields drive the reads: a wrong one must not send them outside the segments.
            if (selector > 16) return "a search depth of " + std::to_string(selector);
            // Continuing with 150: range 2 reads index 2, 17F, and stays; range 1 reads index 1,
            // FF, and moves there. The += 2 then gives segment 2, whose end is 17F.
            while (selector) {
                range >>= 1;
                if (!read16(search + range * 2ull, v)) return past;
                if (c > v) search += range * 2ull;
                --selector;
            }
            search += 2;
            const std::uint64_t item = ((search - endCount) >> 1) & 0xFFFF;
            std::uint16_t start = 0, last = 0, offset = 0, delta = 0;
            // The start codes lie behind the end codes and the pad word, hence the extra 2 here
            // and in the two arrays after them.
            if (!read16(m + 14 + seg * 2ull + 2 + 2 * item, start) || !read16(endCount + 2 * item, last)) return past;
            // The search looks at ends only, so `c` may still fall in the gap before the segment;
            // it is then unmapped.
            if (c < start || c > last) return {};
            if (!read16(m + 14 + seg * 6ull + 2 + 2 * item, offset)) return past;
            if (offset == 0) {
                if (!read16(m + 14 + seg * 4ull + 2 + 2 * item, delta)) return past;
                // The sum wraps at 16 bits by design: 0x41 with a delta of 0xFFC4 gives 0x10005,
                // which is glyph 5.
                glyphOut = static_cast<std::uint16_t>(c + delta);
            } else {
                std::uint16_t g = 0;
                // The offset counts from the position of its own entry in the offset array, which
                // is why that whole address is added again here.
                if (!read16(offset + (c - start) * 2ull + m + 14 + seg * 6ull + 2 + 2 * item, g)) return past;
                glyphOut = g;
            }
        } else {  // 12 or 13
            if (!b.fits(m, 16, end)) return past;
            const std::uint64_t groups = b.u32(m + 12);
            // All groups are proved inside the table at once, so the search below reads without
            // checks. A 32-bit count times 12 fits the 64-bit value.
            if (!b.fits(m + 16, groups * 12, end)) return "the character map's groups run past it";
            std::int64_t low = 0, high = static_cast<std::int64_t>(groups);
            // The interval [low, high) shrinks at every step, so the search ends even when the
            // groups are out of order.
            while (low < high) {
                const std::int64_t mid = low + ((high - low) >> 1);
                const std::size_t g = m + 16 + static_cast<std::size_t>(mid) * 12;
                const std::uint32_t first = b.u32(g), lastChar = b.u32(g + 4);
                if (c < first) high = mid;
                else if (c > lastChar) low = mid + 1;
                else {
                    const std::uint32_t startGlyph = b.u32(g + 8);
                    // Format 12 counts up through the group, format 13 gives all its characters
                    // one glyph. For a group from 0x400 with start glyph 200, character 0x410 gets
                    // 216 or 200. run() refuses a result past the glyph count.
                    glyphOut = m_format == 12 ? startGlyph + (c - first) : startGlyph;
                    break;
                }
            }
        }
        return {};
    }

    /// Where glyph `g`'s data lies in the file; empty range for a glyph without an outline.
    std::string location(std::uint32_t g, std::size_t& from, std::size_t& to) const {
        std::uint64_t a = 0, z = 0;
        // Needs g below the glyph count. Format 0 stores half the offset, so an entry of 50 means
        // byte 100.
        if (m_locFormat == 0) {
            a = b.u16(m_loca.off + g * 2ull) * 2ull;
            z = b.u16(m_loca.off + g * 2ull + 2) * 2ull;
        } else {
            a = b.u32(m_loca.off + g * 4ull);
            z = b.u32(m_loca.off + g * 4ull + 4);
        }
        if (a > z) return "its location runs backwards";
        // Offsets count from the start of 'glyf', so its length is the limit; the table itself was
        // proved inside the file by directory().
        if (z > m_glyf.len) return "it lies past the 'glyf' table";
        from = m_glyf.off + static_cast<std::size_t>(a);
        to = m_glyf.off + static_cast<std::size_t>(z);
        return {};
    }

    // Checks one glyph and, through composite(), whatever it is built from. Results are
    // remembered, so a part shared by many glyphs is decoded once. Needs g below the glyph count.
    std::string glyph(std::uint32_t g, int depth) {
        if (m_state[g] == 2) return {};
        if (m_state[g] == 1) return "a composite that contains itself";
        if (depth > kMaxCompositeDepth) return "composites nested too deep";
        // Marked before descending, so that meeting the glyph again on the way down shows a cycle.
        // A failure leaves the mark in place, which is harmless as run() stops at the first error.
        m_state[g] = 1;
        std::size_t from = 0, to = 0;
        if (std::string e = location(g, from, to); !e.empty()) return e;
        std::uint64_t points = 0;
        if (from != to) {
            // Ten bytes hold the contour count and the four box coordinates read next.
            if (to - from < 10) return "a header cut short";
            const std::int16_t contours = b.s16(from);
            const std::int16_t x0 = b.s16(from + 2), y0 = b.s16(from + 4), x1 = b.s16(from + 6), y1 = b.s16(from + 8);
            // The box sizes the glyph's bitmap in the atlas: a box of many em would take it all.
            const int em = b.u16(m_head.off + 18);
            // With 2048 units per em a box may be up to 16384 units wide or high. The differences
            // are taken as int, so 16-bit coordinates cannot overflow.
            if (x0 > x1 || y0 > y1 || x1 - x0 > 8 * em || y1 - y0 > 8 * em) return "a box out of range";
            std::string e = contours > 0   ? simple(from, to, contours, points)
                            : contours < 0 ? composite(from, to, depth, points)
                                           : std::string();
            if (!e.empty()) return e;
        }
        if (points > kMaxGlyphPoints) return "too many points";
        m_points[g] = points;
        m_state[g] = 2;
        return {};
    }

    std::string simple(std::size_t from, std::size_t to, int contours, std::uint64_t& points) {
        const std::size_t ends = from + 10;
        if (!b.fits(ends, 2ull * contours + 2, to)) return "its contour ends run past it";
        // Starting at -1 lets the first contour end at point 0. Strictly rising ends give each
        // contour at least one point and keep its start index below the point count.
        std::int32_t prev = -1;
        for (int i = 0; i < contours; ++i) {
            const std::int32_t e = b.u16(ends + 2 * static_cast<std::size_t>(i));
            if (e <= prev) return "contour ends that do not increase";
            prev = e;
        }
        // Point numbers start at 0: contours ending at 3 and 7 make 8 points.
        const std::uint32_t n = static_cast<std::uint32_t>(prev) + 1;
        const std::uint16_t ins = b.u16(ends + 2 * static_cast<std::size_t>(contours));
        // The instructions are skipped without a check of their own. There is at least one point,
        // so the first flag read tests the position they lead to.
        std::uint64_t p = ends + 2ull * contours + 2 + ins;
        std::vector<std::uint8_t> flags(n);
        std::uint32_t repeat = 0;
        std::uint8_t f = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (repeat == 0) {
                if (!b.fits(p, 1, to)) return "its flags run past it";
                f = b.u8(static_cast<std::size_t>(p++));
                // Bit 8 says that a count byte follows: 0x09 then 3 sets the flags of four points.
                if (f & 8) {
                    if (!b.fits(p, 1, to)) return "its flags run past it";
                    repeat = b.u8(static_cast<std::size_t>(p++));
                }
            } else {
                --repeat;
            }
            flags[i] = f;
        }
        std::uint64_t coords = 0;
        // Bytes of the x coordinates: one if bit 2 is set, none if only bit 16 is (unchanged),
        // else two. The next line does the same for y with bits 4 and 32. A flag of 0x13 takes 1 +
        // 2 = 3 bytes.
        for (std::uint8_t fl : flags) coords += (fl & 2) ? 1 : (fl & 16) ? 0 : 2;
        for (std::uint8_t fl : flags) coords += (fl & 4) ? 1 : (fl & 32) ? 0 : 2;
        if (!b.fits(p, coords, to)) return "its coordinates run past it";
        // A contour that starts off the curve is closed through the point after its start: there must be one.
        std::uint32_t start = 0;
        for (int i = 0; i < contours; ++i) {
            if (!(flags[start] & 1) && start + 1 >= n) return "a last contour of one point off the curve";
            // The next contour starts one past this one's end. After the last contour the value is
            // n, but the loop is over before it could index the flags.
            start = static_cast<std::uint32_t>(b.u16(ends + 2 * static_cast<std::size_t>(i))) + 1;
        }
        points = n;
        return {};
    }

    // Walks the component records, whose length varies with their flags, and adds up the points of
    // the parts.
    std::string composite(std::size_t from, std::size_t to, int depth, std::uint64_t& points) {
        std::size_t p = from + 10;
        bool more = true;
        while (more) {
            if (!b.fits(p, 4, to)) return "its components run past it";
            const std::uint16_t flags = b.u16(p), part = b.u16(p + 2);
            p += 4;
            if (!(flags & 2)) return "a component placed by matching points";
            // Two offsets as words or bytes, then a scale of one, two or four 16-bit values. Flags
            // 0x2B mean 4 + 2 = 6 more bytes and another component after it.
            std::size_t len = (flags & 1) ? 4 : 2;
            if (flags & 8) len += 2;
            else if (flags & 64) len += 4;
            else if (flags & 128) len += 8;
            if (!b.fits(p, len, to)) return "its components run past it";
            p += len;
            // Set before the `continue` below, so that a skipped part still ends the loop when it
            // was the last.
            more = flags & 32;
            if (part >= m_numGlyphs) continue;  // drawn as nothing
            if (std::string e = glyph(part, depth + 1); !e.empty()) return e;
            // The part's count is already fully expanded, so one addition covers all its nesting.
            // A part used twice counts twice.
            points += m_points[part];
            if (points > kMaxGlyphPoints) return "too many points";
        }
        return {};
    }
};

bool readAll(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    // Stream buffer iterators take the raw bytes, white space included. An empty file gives an
    // empty vector, which checkFont() rejects as too short.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Guards addedNeeds(). Both are function-local statics, made at first use, so they also work when
// called while other globals are being initialised.
std::mutex& needsMutex() {
    static std::mutex m;
    return m;
}
std::u32string& addedNeeds() {
    static std::u32string s;
    return s;
}

// Leaves out control characters such as line breaks, DEL and U+FFFD, so a font is not passed over
// for lacking them.
void addCodePoints(std::set<char32_t>& to, const std::string& utf8) {
    for (char32_t c : utf8Decode(utf8))
        if (c >= 0x20 && c != 0x7F && c != 0xFFFD) to.insert(c);
}

}  // namespace

std::string checkFont(const std::vector<unsigned char>& data, const std::u32string& needed, std::u32string* missing) {
    std::u32string sorted = needed;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Cleared here because chooseFont() reuses one string for all candidates. If an error is
    // returned, the list may be incomplete.
    if (missing) missing->clear();
    return Checker(data).run(sorted, missing);
}

bool fontCheckCovers(char32_t c) {
    for (const auto& r : kCheckedRanges)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

std::vector<std::string> fontCandidates(bool bold) {
    std::vector<std::string> out;
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv(bold ? "DRIFTGARAGE_FONT_BOLD" : "DRIFTGARAGE_FONT"); env && *env)
        out.emplace_back(env);
#ifdef DG_HAVE_FONTCONFIG
    // A fresh configuration each time: it follows the environment (XDG_DATA_HOME, FONTCONFIG_FILE) of the moment.
    FcConfig* config = FcInitLoadConfigAndFonts();
    // Without a configuration only the override, if given, is left to try.
    if (!config) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Untrimmed: a second copy of the same face (the user's and the system's) stays in the list.
    FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    constexpr std::size_t kMaxCandidates = 8;  // the nearest few; the rest are other families
    std::size_t fromConfig = 0;
    for (int i = 0; set && i < set->nfont && fromConfig < kMaxCandidates; ++i) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        int index = 0;
        // The strings belong to the pattern; they are copied into `path` before the set is
        // destroyed below.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::string(reinterpret_cast<const char*>(format)) != "TrueType")
            continue;
        // Only the first face of a file will do, as that is the one the checker examines. A
        // pattern without an index is accepted.
        if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
        const std::string path(reinterpret_cast<const char*>(file));
        // Also drops a font equal to the override. Duplicates do not use up the limit, and the
        // override is not counted, so the list can reach nine entries.
        if (std::find(out.begin(), out.end(), path) != out.end()) continue;
        out.push_back(path);
        ++fromConfig;
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
#else
    // No font configuration (the browser build): the file packed at the usual place.
    out.emplace_back(std::string("/usr/share/fonts/truetype/dejavu/") +
                     (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"));
#endif
    return out;
}

FontFace chooseFont(const std::vector<std::string>& candidates, const std::u32string& needed) {
    FontFace best;
    std::size_t bestMissing = 0;
    std::u32string missing;
    for (const std::string& path : candidates) {
        // A new buffer for each candidate, so that `best` can hold on to its bytes while later
        // ones are read.
        auto bytes = std::make_shared<std::vector<unsigned char>>();
        std::string error;
        // After a failed read the reason is already in `error` and the check is skipped.
        if (readAll(path, *bytes, error)) error = checkFont(*bytes, needed, &missing);
        if (!error.empty()) {
            logLine("font", "skipped " + path + ": " + error);
            continue;
        }
        if (missing.empty()) return FontFace{path, std::move(bytes)};
        std::string list;
        // Names at most eight characters: with 11 missing the line ends in "and 3 more".
        for (std::size_t i = 0; i < missing.size() && i < 8; ++i) list += (i ? " " : "") + hex(missing[i]);
        if (missing.size() > 8) list += " and " + std::to_string(missing.size() - 8) + " more";
        logLine("font", "skipped " + path + ": no glyph for " + list);
        // Strictly fewer, so on a tie the earlier and thus preferred candidate stays.
        if (best.empty() || missing.size() < bestMissing) {
            best = FontFace{path, std::move(bytes)};
            bestMissing = missing.size();
        }
    }
    if (!best.empty()) logLine("font", "no font has every character the texts use; using " + best.path);
    return best;
}

std::u32string fontNeeds() {
    std::set<char32_t> cps;
    const Messages& m = messages();
    for (const std::string& key : m.keys())
        for (int i = 0; i < Messages::kLanguageCount; ++i) addCodePoints(cps, m.text(key, i));
    {
        std::lock_guard<std::mutex> lock(needsMutex());
        // The set removes repeats and sorts, so the same characters give the same string whatever
        // order they were added in; gameFont() uses it as part of its key.
        cps.insert(addedNeeds().begin(), addedNeeds().end());
    }
    return std::u32string(cps.begin(), cps.end());
}

void addFontNeeds(std::string_view utf8) {
    std::set<char32_t> cps;
    // Decoded before the lock is taken, which is then held only for the append. Repeats between
    // calls pile up here until fontNeeds() merges them.
    addCodePoints(cps, std::string(utf8));
    std::lock_guard<std::mutex> lock(needsMutex());
    addedNeeds().append(cps.begin(), cps.end());
}

FontFace gameFont(bool bold) {
    const char* env = std::getenv(bold ? "DRIFTGARAGE_FONT_BOLD" : "DRIFTGARAGE_FONT");
    // Gathered before the lock below, so the two mutexes are not held together.
    const std::u32string needs = fontNeeds();
    static std::mutex mutex;
    static std::map<std::tuple<bool, std::string, std::u32string>, FontFace> chosen;
    // Held through the whole choice: a second thread asking meanwhile waits and then finds the
    // finished entry instead of reading the files again.
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_tuple(bold, std::string(env ? env : ""), needs);
    auto it = chosen.find(key);
    // An empty result is stored too, so a failed search is not repeated until the override or the
    // needs change.
    if (it == chosen.end()) it = chosen.emplace(std::move(key), chooseFont(fontCandidates(bold), needs)).first;
    return it->second;
}

// Empty when no candidate was usable.
std::string findFontFile(bool bold) { return gameFont(bold).path; }

}  // namespace platform

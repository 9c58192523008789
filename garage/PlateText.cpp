/*
 * Decides which characters a number plate can carry and how the rest are reported. plateFilter and
 * plateShown normalise to NFC, then ask plateCanShow about each cluster; the first moves a failing
 * cluster to refused, the second draws a question mark. refusedForMessage makes the refused text
 * readable in the GUI font.
 */
#include "garage/PlateText.hpp"

#include <cstdio>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/GuiFonts.hpp"
#include "platform/ui/Unicode.hpp"

namespace game {

namespace {

bool controlOrFormat(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x2028 && c <= 0x202F) || c == 0xFFFD;
}

bool guiCanShow(char32_t c) {
    if (controlOrFormat(c)) return false;
    // The table is a flat list of inclusive first and last pairs, ended by a zero.
    for (const std::uint16_t* r = platform::kGuiGlyphRanges; r[0]; r += 2)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

}  // namespace

bool plateCanShow(const std::string& cluster) {
    const std::u32string cps = platform::utf8Decode(cluster);
    // A letter whose accent has no precomposed form stays two code points after NFC and is
    // refused.
    return cps.size() == 1 && !controlOrFormat(cps[0]) && platform::worldTextCovers(cps[0]);
}

std::string plateFilter(const std::string& typed, std::string& refused) {
    std::string kept;
    for (const std::string& c : platform::graphemeClusters(platform::toNfc(typed))) {
        if (plateCanShow(c)) kept += c;
        else refused += c;
    }
    return kept;
}

std::string plateShown(const std::string& stored) {
    std::string out;
    for (const std::string& c : platform::graphemeClusters(platform::toNfc(stored))) out += plateCanShow(c) ? c : "?";
    return out;
}

std::string refusedForMessage(const std::string& refused) {
    std::string out;
    for (const std::string& c : platform::graphemeClusters(refused)) {
        if (!out.empty()) out += ' ';
        bool visible = true;
        const std::u32string cps = platform::utf8Decode(c);
        for (char32_t cp : cps) visible = visible && guiCanShow(cp);
        if (visible) {
            out += c;
            continue;
        }
        // One hidden code point makes the whole cluster print as codes: a carriage return with its
        // line feed is one cluster and gives U+000D+U+000A.
        for (std::size_t i = 0; i < cps.size(); ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%sU+%04X", i ? "+" : "", static_cast<unsigned>(cps[i]));
            out += buf;
        }
    }
    return out;
}

}  // namespace game

#include <gtest/gtest.h>

#include <string>

#include "platform/render/GuiRenderer.hpp"
#include "platform/ui/Widgets.hpp"

using namespace platform;

namespace {

TEST(TextLimit, CutPositionCountsCodePoints) {
    struct Case {
        const char* text;
        int limit;
        std::size_t expected;  ///< Bytes kept.
    } cases[] = {
        {"00-JJ-000", 12, 9},        // short enough: all of it
        {"ABCDEFGHIJKLMN", 12, 12},  // ASCII: one byte a character
        {"АБВГДЕЖЗИЙКЛМН", 12, 24},  // Cyrillic: two bytes a letter, still 12 letters
        {"əəəəəəəəəəəəə", 12, 24},   // ə (U+0259) as well
        {"€€€€€€€€€€€€€", 12, 36},   // three-byte characters
        {"AБ€", 2, 3},               // mixed widths
        {"anything at all", 0, 15},  // 0 = no limit
        {"", 12, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8CutPosition(c.text, c.limit), c.expected) << c.text;
}

TEST(TextLimit, BrokenBytesCountOneEach) {
    // Stray continuation bytes belong to the character before them; an invalid lead byte is one character.
    EXPECT_EQ(utf8CutPosition("\xFF\xFF\xFF", 2), 2u);
    EXPECT_EQ(utf8Length("\xFF\xFF\xFF"), 3u);
}

TEST(TextLimit, FieldLimitAgreesWithTheEditCut) {
    // The field's own cut (typing from a script) and the editor's cut keep the same text.
    for (const std::string text : {"ЙЦУКЕНГШЩЗХЪЭЖ", "Yüksəkİıışğüöç", "short"}) {
        const std::string byField = utf8Truncate(text, 12);
        EXPECT_EQ(byField, text.substr(0, utf8CutPosition(text, 12)));
        EXPECT_LE(utf8Length(byField), 12u);
    }
}

}  // namespace

// Text handling of the player's own texts: NFC composition, user-perceived characters, escaping for the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Unicode.hpp"

namespace {

using platform::escapeControls;
using platform::graphemeClusters;
using platform::toNfc;

TEST(Unicode, NfcComposesTheLettersOfTheGamesLanguages) {
    const std::pair<const char*, const char*> cases[] = {
        {"e\u0301", "\u00e9"},        // é
        {"I\u0307", "\u0130"},        // Turkish İ
        {"s\u0327", "\u015f"},        // ş
        {"u\u0308\u0304", "\u01d6"},  // ǖ: ü, then its macron
        {"\u0418\u0306", "\u0419"},   // Й
        {"\u0415\u0308", "\u0401"},   // Ё
        // ậ is outside the drawn letters: the circumflex composes, the dot below stays a mark, in either order.
        {"a\u0323\u0302", "\u00e2\u0323"},
        {"a\u0302\u0323", "\u00e2\u0323"},
        {"a\u0301\u0301", "\u00e1\u0301"},  // a second mark of the same class is blocked
        {"q\u0301", "q\u0301"},             // no precomposed letter
        {"\u00e9", "\u00e9"},               // already composed
        {"ABC-12", "ABC-12"},
        {"", ""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(toNfc(in), want) << in;
}

TEST(Unicode, ClustersKeepMarksJoinersAndFlagsTogether) {
    using V = std::vector<std::string>;
    EXPECT_EQ(graphemeClusters("ab"), (V{"a", "b"}));
    EXPECT_EQ(graphemeClusters("e\u0301x"), (V{"e\u0301", "x"}));
    EXPECT_EQ(graphemeClusters("\U0001F469\u200D\U0001F692!"), (V{"\U0001F469\u200D\U0001F692", "!"}));
    EXPECT_EQ(graphemeClusters("\U0001F44D\U0001F3FD"), (V{"\U0001F44D\U0001F3FD"}));
    EXPECT_EQ(graphemeClusters("\U0001F1E6\U0001F1FF\U0001F1F9"), (V{"\U0001F1E6\U0001F1FF", "\U0001F1F9"}));
    EXPECT_EQ(graphemeClusters("\r\n\n"), (V{"\r\n", "\n"}));
    // A mark never joins a control character; a lone mark is a cluster of its own.
    EXPECT_EQ(graphemeClusters("\t\u0301"), (V{"\t", "\u0301"}));
    // Bytes that are not UTF-8 are one U+FFFD each.
    EXPECT_EQ(graphemeClusters("a\xff"), (V{"a", "\uFFFD"}));
}

TEST(Unicode, EscapingLeavesNoControlForTheTerminal) {
    EXPECT_EQ(escapeControls("MY-CAR-77"), "MY-CAR-77");
    EXPECT_EQ(escapeControls("ŞƏKİ é Ж"), "ŞƏKİ é Ж");
    EXPECT_EQ(escapeControls("a\x1b[2Jb"), "a\\x1b[2Jb");
    EXPECT_EQ(escapeControls(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(escapeControls("1\n2\t3\r\\"), "1\\n2\\t3\\r\\\\");
    EXPECT_EQ(escapeControls("\u202Eevil\u0085"), "\\u{202e}evil\\u{0085}");
    EXPECT_EQ(escapeControls("bad\xc3"), "bad\\xc3");
    EXPECT_EQ(escapeControls("\xe0\x80\xaf"), "\\xe0\\x80\\xaf");  // an overlong "/"
}

}  // namespace

// The language dropdown: each language sets the five settings labels to its exact texts and the index is
// logged; an index outside 0..3 is kept and logged but relabels nothing; the first run sets nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/ui/Widgets.hpp"
#include "settings/LanguageChange.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// A fifth option lets the player's pick reach an index without texts.
const char* kScene = R"(scene: lang
objects:
  - name: Labels
    children:
      - { name: Quality, components: [ { type: Label, text: "q" } ] }
      - { name: Controls, components: [ { type: Label, text: "c" } ] }
      - { name: Low, components: [ { type: Label, text: "l" } ] }
      - { name: Med, components: [ { type: Label, text: "m" } ] }
      - { name: High, components: [ { type: Label, text: "h" } ] }
  - name: Language
    components:
      - type: Dropdown
        options: ["English", "Azərbaycan", "Türkçe", "Русский", "Esperanto"]
        onValueChanged: [ { target: /Language, call: LanguageChange.onDropDownChange } ]
      - type: LanguageChange
        quality: /Labels/Quality
        Controls: /Labels/Controls
        Low: /Labels/Low
        Med: /Labels/Med
        High: /Labels/High
)";

using Texts = std::array<std::string, 5>;

class Language : public testkit::SceneTest {
protected:
    // The base SetUp comes first, because scene() and start() belong to SceneTest.
    void SetUp() override {
        SceneTest::SetUp();
        // This static outlives a scene and is set before start(). As 3 differs from the dropdown's
        // own 0, the first-run test can tell whether the behaviour wrote the dropdown's value into
        // it or relabelled from it.
        game::LanguageChange::_DropdownValue = 3;  // chosen on an earlier garage visit
        scene("lang", kScene);
        start({"lang"});
    }
    void TearDown() override {
        // The static is shared by the whole test process, so it is put back to 0 for whichever
        // test runs next.
        game::LanguageChange::_DropdownValue = 0;
        SceneTest::TearDown();
    }
    // The order of the names is the order of the texts in each expected array: Quality, Controls,
    // Low, Med, High. Swapping two names here breaks the comparisons even when the labels are
    // right.
    Texts labels() {
        Texts t;
        const char* names[] = {"Quality", "Controls", "Low", "Med", "High"};
        for (int i = 0; i < 5; ++i)
            t[i] = object(std::string("/Labels/") + names[i]).getComponent<platform::Label>()->text;
        return t;
    }
    platform::Dropdown& dropdown() { return *object("/Language").getComponent<platform::Dropdown>(); }
    // Only the newest line counts, so a line logged after the index would fail the checks. An
    // empty log gives an empty string, which equals no index.
    std::string lastLog() { return platform::log().lines().empty() ? "" : platform::log().lines().back().text; }
};

TEST_F(Language, FirstRunLeavesTheSceneTexts) {
    frames(2);
    EXPECT_EQ(labels(), (Texts{"q", "c", "l", "m", "h"}));
    EXPECT_EQ(dropdown().value, 0);
    EXPECT_EQ(game::LanguageChange::_DropdownValue, 3);
}

TEST_F(Language, EachLanguageSetsItsFiveTexts) {
    struct Case {
        int index;
        Texts texts;
    };
    // The cases share one scene without a restart, so each must overwrite what the one before
    // left. Index 3 goes first and replaces the one-letter scene texts. "Orta" is the same in 1
    // and 2, so for Med that last step shows no change.
    const Case cases[] = {
        {3, {"Качество", "Управление", "Низкий  ", "Cредний", "Высокая"}},
        {0, {"Quality", "Controls", "Low", "Medium", "High"}},  // English after Russian: all five back
        {1, {"Keyfiyyət", "İdarəetmə", "Aşağı", "Orta", "Yüksək"}},
        {2, {"Kalite", "Kontrol", "Düşük", "Orta", "Yüksek"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The handler is not called here: select() has to reach it through the onValueChanged
        // entry of the scene, so the wiring is tested along with the texts.
        ASSERT_TRUE(dropdown().select(c.index));
        EXPECT_EQ(game::LanguageChange::_DropdownValue, c.index);
        EXPECT_EQ(lastLog(), std::to_string(c.index));
        EXPECT_EQ(labels(), c.texts);
    }
}

TEST_F(Language, RussianTextsKeepTheirOddBytes) {
    ASSERT_TRUE(dropdown().select(3));
    const Texts t = labels();
    // utf8Length counts characters, not bytes: 6 Cyrillic letters and 2 spaces make 8, while the
    // string takes 6 * 2 + 2 = 14 bytes.
    EXPECT_EQ(platform::utf8Length(t[2]), 8u) << "six letters and two spaces";
    EXPECT_EQ(t[2].substr(t[2].size() - 2), "  ");
    // This compares a single byte. The Cyrillic letter that looks the same takes two bytes and
    // begins with another one, so a "corrected" text would fail here, and also below with 14 bytes
    // instead of 13.
    EXPECT_EQ(t[3][0], 'C') << "a Latin capital C";
    EXPECT_EQ(platform::utf8Length(t[3]), 7u);
    EXPECT_EQ(t[3].size(), 1u + 6u * 2u) << "then six two-byte Cyrillic letters";
}

TEST_F(Language, AnIndexWithoutTextsIsKeptAndLoggedButRelabelsNothing) {
    // Russian is chosen first so that the labels hold neither the scene texts nor the English
    // ones; a fallback to either would show up in the comparison.
    ASSERT_TRUE(dropdown().select(3));
    const Texts russian = labels();
    ASSERT_TRUE(dropdown().select(4));
    EXPECT_EQ(game::LanguageChange::_DropdownValue, 4);
    EXPECT_EQ(lastLog(), "4");
    EXPECT_EQ(labels(), russian);

    // Assigning the field goes past select(), so the handler is called by hand on the next line.
    dropdown().value = -1;  // no entry chosen
    object("/Language").getComponent<game::LanguageChange>()->onDropDownChange();
    EXPECT_EQ(game::LanguageChange::_DropdownValue, -1);
    EXPECT_EQ(lastLog(), "-1");
    EXPECT_EQ(labels(), russian);
}

}  // namespace

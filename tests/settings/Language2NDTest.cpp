// The drive-mode labels: set when the scene's objects are created, from the language chosen in the garage;
// an index without texts leaves the scene's own.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/Widgets.hpp"
#include "settings/LanguageChange.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// The labels start as "n", "d" and "w", which match none of the expected translations, so a label
// left alone can be told from one that was set.
const char* kScene = R"(scene: modes
objects:
  - { name: Normal, components: [ { type: Label, text: "n" } ] }
  - { name: Drift, components: [ { type: Label, text: "d" } ] }
  - { name: TwoWheel, components: [ { type: Label, text: "w" } ] }
  - name: Labels
    components:
      - { type: Language2ND, Normal: /Normal, Drifting: /Drift, Wheel: /TwoWheel }
)";

using Texts = std::array<std::string, 3>;

class DriveModeLabels : public testkit::SceneTest {
protected:
    // The chosen index is static and outlives the scene, so it goes back to 0 for the tests that
    // follow.
    void TearDown() override {
        game::LanguageChange::_DropdownValue = 0;
        SceneTest::TearDown();
    }
    // The order Normal, Drift, TwoWheel is that of the expected texts in the cases.
    Texts labels() {
        return {object("/Normal").getComponent<platform::Label>()->text,
                object("/Drift").getComponent<platform::Label>()->text,
                object("/TwoWheel").getComponent<platform::Label>()->text};
    }
};

TEST_F(DriveModeLabels, FollowTheGarageLanguageFromCreation) {
    struct Case {
        int index;
        Texts texts;
    };
    // Indexes 0 to 3 have texts; 4 and -1 lie just outside on either side.
    const Case cases[] = {
        {0, {"Normal", "Drifting", "2 Wheel"}},
        {1, {"Normal", "Avtosh", "2 Təkər"}},
        {2, {"Normal", "Drift", "2 Teker"}},
        {3, {"Нормальный", "Дрифт", "На двух колесах"}},
        {4, {"n", "d", "w"}},  // no texts for this index: the scene's stay
        {-1, {"n", "d", "w"}},
    };
    scene("modes", kScene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Set before start, because the labels take their language while the objects are created.
        game::LanguageChange::_DropdownValue = c.index;
        start({"modes"});
        EXPECT_EQ(labels(), c.texts) << "set when the objects are created, before any frame";
        frames(1);
        EXPECT_EQ(labels(), c.texts);
    }
}

}  // namespace

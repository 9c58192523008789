// A behaviour's check of a field the scene should have set: the log line points at the scene and the object
// path, names the field without its type, and comes once however often the step is skipped.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// Starts a one-object scene whose behaviour asks present() about four pointers in onStart, then
// compares the stored answers with the lines in the log. With an owner object the line gives the
// scene and path, and the type prefix of the label is dropped. A behaviour on no object and the
// free platform::present have no path to give, so there the label appears in full.
class Needy final : public platform::Behaviour {
public:
    platform::Object* PlayButton = nullptr;
    bool answers[4] = {};

    void onStart() override {
        answers[0] = present(PlayButton, "Needy.PlayButton");
        answers[1] = present(PlayButton, "Needy.PlayButton");
        answers[2] = present(&object(), "Needy.Self");
        // The part up to the colon is dropped just as a type before a dot is, so the line reads:
        // the object "Araba" is not set.
        answers[3] = present(nullptr, "Needy: the object \"Araba\"");
    }
    static void describe(platform::Describer<Needy>& d) { d.field("PlayButton", &Needy::PlayButton); }
};

// Counts matching lines, not matches: the comparison adds 0 or 1 per line, so a text found twice
// in one line still counts once.
int linesWith(const std::string& text) {
    int n = 0;
    for (const auto& l : platform::log().lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

class Present : public testkit::SceneTest {};

TEST_F(Present, NamesTheSceneTheObjectAndTheFieldOnce) {
    platform::Registry::instance().add<Needy>("Needy");
    scene("garage", R"(scene: garage
objects:
  - name: Canvas
    children:
      - name: Garage
        children:
          - name: CarBuy
            components: [ { type: Needy } ]
)");
    start({"garage"});
    const Needy* needy = object("/Canvas/Garage/CarBuy").getComponent<Needy>();
    ASSERT_NE(needy, nullptr);
    EXPECT_FALSE(needy->answers[0]);
    EXPECT_FALSE(needy->answers[1]);
    EXPECT_TRUE(needy->answers[2]);
    EXPECT_FALSE(needy->answers[3]);
    // Two calls in onStart asked for this field, and both got false, yet a single line is
    // expected.
    EXPECT_EQ(linesWith("garage:/Canvas/Garage/CarBuy: PlayButton is not set"), 1);
    EXPECT_EQ(linesWith("garage:/Canvas/Garage/CarBuy: the object \"Araba\" is not set"), 1);
    EXPECT_EQ(linesWith("Self"), 0);
}

TEST_F(Present, WithoutAnOwnerNamesWhatIsMissing) {
    Needy loose;  // on no object
    EXPECT_FALSE(loose.present(nullptr, "Loose.Thing"));
    EXPECT_FALSE(platform::present(nullptr, "Helper.Field"));
    EXPECT_TRUE(platform::present(&loose, "Helper.Other"));
    EXPECT_EQ(linesWith("Loose.Thing is not set"), 1);
    EXPECT_EQ(linesWith("Helper.Field is not set"), 1);
    EXPECT_EQ(linesWith("Helper.Other"), 0);
}

}  // namespace

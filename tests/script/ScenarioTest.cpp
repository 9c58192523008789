// Scenario scripts: a bad script fails with its line number and the reason, before the game starts.
#include <gtest/gtest.h>

#include "platform/script/Scenario.hpp"

namespace {

struct BadScript {
    const char* name;
    const char* text;
    const char* message;  ///< expected error, after "s.scn:"
};

class BadScenario : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScenario, FailsWithLineAndReason) {
    std::string error;
    platform::Scenario::parse(GetParam().text, "s.scn", error);
    EXPECT_EQ(error, std::string("s.scn:") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenario,
    ::testing::Values(
        BadScript{"UnknownVerb", "start\n\n# comment\njump 3\n", "4: unknown verb \"jump\""},
        BadScript{"BadFrameCount", "frames ten\n", "1: the frame count must be an integer, found \"ten\""},
        BadScript{"NegativeSeconds", "seconds -1\n", "1: the seconds must not be negative"},
        BadScript{"MissingArgument", "start\npress\n", "2: press takes 1 to 2 arguments, found 0"},
        BadScript{"UnclosedQuote", "type /A \"abc\n", "1: a quote is not closed"},
        BadScript{"BadComparison", "expect field A.b ~ 3\n", "1: expected a comparison (= != < <= > >=), found \"~\""},
        BadScript{"BadBool", "expect active /A yes\n", "1: expected true or false, found \"yes\""},
        BadScript{"UnknownExpectation", "expect weather sunny\n",
                  "1: unknown expectation \"weather\" (scene, active, store, no-store, field, component, text, "
                  "text-ends, camera, color, material, interactable, local-position, euler, log, file, ad-extra, "
                  "ad-requests, banner)"},
        BadScript{"StoreValueTooLarge", "store-int Money 3000000000\n",
                  "1: the value is outside the 32-bit range: 3000000000"},
        BadScript{"BadColour", "expect color A 1 0 zero 1\n", "1: a colour component must be a number, found \"zero\""},
        BadScript{"BadAdsVerb", "ads maybe\n", "1: expected ads fill, ads fail \"ERROR\", ads watch or ads close"},
        // Numbers the game reads as floats or ints are checked here, not left to overflow while the game runs.
        BadScript{"CoordinateBeyondFloat", "expect local-position /A 1e39 0 _\n",
                  "1: a coordinate is outside the range of a float: 1e39"},
        BadScript{"SlideBeyondFloat", "slide /S -1e300\n", "1: the value is outside the range of a float: -1e300"},
        BadScript{"PressArgumentTooLarge", "press /B 3000000000\n",
                  "1: the argument is outside the 32-bit range: 3000000000"},
        BadScript{"SecondsBeyondFrameCount", "seconds 1e300\n", "1: the seconds must be at most 35791394"}),
    [](const ::testing::TestParamInfo<BadScript>& i) { return std::string(i.param.name); });

TEST(Scenario, QuotesKeepSpacesAndCommentsAreIgnored) {
    std::string error;
    const auto s = platform::Scenario::parse(
        "  store-text Plate \"AB 12 \\\"X\\\"\"  # trailing comment\n# whole-line comment\nstart\n", "s.scn", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(s.commands().size(), 2u);
    EXPECT_EQ(s.commands()[0].line, 1);
    EXPECT_EQ(s.commands()[0].words[2], "AB 12 \"X\"");
    EXPECT_EQ(s.commands()[1].line, 3);
}

}  // namespace

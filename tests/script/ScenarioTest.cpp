// Scenario scripts: a bad script fails with its line number and the reason, before the game starts.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/script/Scenario.hpp"

namespace {

struct BadScript {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text;
    const char* message;  ///< expected error, after "s.scn:"
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadScript& s, std::ostream* os) { *os << s.name; }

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
    // Stops here on a parse error, and below on a wrong count, so that the indexing into commands
    // stays in range.
    ASSERT_EQ(error, "");
    ASSERT_EQ(s.commands().size(), 2u);
    EXPECT_EQ(s.commands()[0].line, 1);
    // The verb is word 0 and the quoted text is one word, with its spaces kept and each \" turned
    // into a plain quote.
    EXPECT_EQ(s.commands()[0].words[2], "AB 12 \"X\"");
    EXPECT_EQ(s.commands()[1].line, 3);
}

// ---- docs/scenarios.md and the verb table ----------------------------------------------------------------

/// The fenced block under "## Verbs" in docs/scenarios.md.
std::string documentedVerbs() {
    std::ifstream in(DG_SOURCE_DIR "/docs/scenarios.md");
    std::string line, block;
    bool inSection = false, inBlock = false;
    while (std::getline(in, line)) {
        // Each level-two heading switches the section on or off, so fenced blocks under other
        // headings are passed over.
        if (line.starts_with("## ")) inSection = line == "## Verbs";
        else if (inSection && line.starts_with("```")) {
            if (inBlock) return block;
            inBlock = true;
        } else if (inBlock) {
            // getline strips the newline; putting it back lets the block equal verbReference()
            // character for character.
            block += line + "\n";
        }
    }
    // Reached when the file, the section or the closing fence is missing. The first two give an
    // empty string, which the comparison test rejects before comparing.
    return block;
}

TEST(ScenarioVerbs, TheDocsShowTheVerbTableAsItIs) {
    const std::string doc = documentedVerbs();
    ASSERT_FALSE(doc.empty()) << "no ``` block under ## Verbs in docs/scenarios.md";
    EXPECT_EQ(doc, platform::Scenario::verbReference()) << "docs/scenarios.md should show, under ## Verbs:\n"
                                                        << platform::Scenario::verbReference();
}

/// Sample words for the placeholders of a usage ("TARGET", "[ARG]", "true|false"): every alternative, and an
/// optional one both given and left out.
std::vector<std::string> samplesOf(std::string token) {
    // Names are matched against a whole alternative, so "N" does not match inside "NAME". A sample
    // may hold spaces, as "a b" in quotes does, because samples are not split again.
    static const std::vector<std::pair<std::string, std::string>> samples = {
        {"KEY", "Money"},
        {"N", "3"},
        {"INDEX", "2"},
        {"S", "0.5"},
        {"X", "0.5"},
        {"Y", "-1"},
        {"Z", "_"},
        {"R", "1"},
        {"G", "0"},
        {"B", "0.5"},
        {"A", "1"},
        {"TARGET", "/Canvas/Play"},
        {"ARG", "1"},
        {"NAME", "roads"},
        {"Class.op", "CarSelect.onClickNext"},
        {"Class.field", "PlayerPrefsManager.money"},
        {"OP", "<="},
        {"VALUE", "10"},
        {"PATH", "screenshot.png"},
        {"\"T\"", "\"a b\""},
        {"\"TEXT\"", "\"a b\""},
        {"\"SUFFIX\"", "\" b\""},
        {"\"ERROR\"", "\"no fill\""},
        {"\"LINE\"", "\"[ads] shown\""}};
    std::vector<std::string> out;
    // The token must not be empty, which holds for words read with >>. Brackets are cut off by
    // position: "[ARG]" has five characters and keeps the middle three.
    const bool optional = token.front() == '[';
    if (optional) token = token.substr(1, token.size() - 2);
    std::istringstream alternatives(token);
    for (std::string one; std::getline(alternatives, one, '|');) {
        std::string word = one;  // a literal word unless it is a placeholder
        for (const auto& [name, sample] : samples)
            if (one == name) word = sample;
        out.push_back(word);
    }
    // An empty word stands for the argument left out; the caller then adds neither the word nor a
    // space.
    if (optional) out.push_back("");
    return out;
}

TEST(ScenarioVerbs, EveryDocumentedFormIsAccepted) {
    std::istringstream doc(documentedVerbs());
    int forms = 0;
    for (std::string line; std::getline(doc, line);) {
        // Without two spaces in a row, find returns npos and the whole line is taken as the usage.
        const std::string usage = line.substr(0, line.find("  "));  // the help follows two spaces or more
        // One empty form is the seed: with an empty list the loops below would have nothing to
        // extend.
        std::vector<std::string> lines = {""};
        std::istringstream tokens(usage);
        for (std::string token; tokens >> token;) {
            std::vector<std::string> grown;
            // Combines each form so far with each sample of the token. A usage "press TARGET
            // [ARG]" stays at one form for the first two tokens, then splits into "press
            // /Canvas/Play 1" and "press /Canvas/Play".
            for (const std::string& head : lines)
                for (const std::string& word : samplesOf(token))
                    grown.push_back(word.empty() ? head : head + (head.empty() ? "" : " ") + word);
            lines = grown;
        }
        for (const std::string& form : lines) {
            std::string error;
            platform::Scenario::parse(form + "\n", "s.scn", error);
            EXPECT_EQ(error, "") << "documented as \"" << usage << "\", written \"" << form << "\"";
            ++forms;
        }
    }
    // Keeps the test from passing with nothing checked, as it would if the documentation block
    // could not be read.
    EXPECT_GT(forms, 40);
}

}  // namespace

// The message catalogue against the real scenes: every text of every language is drawn at the size of the
// widget that shows it, and must fit that widget with glyphs the font has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/Render.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/render/GuiFonts.hpp"
#include "platform/render/TextMeasure.hpp"
#include "platform/ui/Widgets.hpp"

namespace {

using platform::Messages;
using platform::messages;

/// A place where a text of the catalogue is shown: the widget's box and font size.
struct Place {
    // Used in failure messages, not in the measuring.
    std::string where;  ///< scene and object path
    // A 3D text has its maxWidth here and a height of 0, as it has no box to fit; the fit check
    // returns before it reads either.
    float width = 0, height = 0;
    // For a 3D text this holds its characterSize instead of a size in pixels.
    float fontPx = 0;
    bool text3d = false;
};

/// Texts that game code, not a widget's key, puts on a widget: the key, the scene and the widget, and
/// the longest arguments the game gives it.
struct CodeText {
    // The same key may appear in several entries, once for each widget or set of arguments to be
    // measured.
    const char* key;
    const char* scene;
    // Must lead to an object with a Label or a Button, otherwise gathering reports a failure.
    const char* path;
    // Pairs of placeholder name and value. An empty name marks a value that is added after the
    // text instead of replacing a placeholder.
    std::vector<std::pair<const char*, const char*>> args;
};

const std::vector<CodeText>& codeTexts() {
    // Built once and kept for the whole process, because s_codePlaces stores pointers to these
    // entries. Returning a fresh list on each call would leave those pointers dangling.
    static const std::vector<CodeText> list = {
        {"settings.quality", "mainmenu", "/Canvas/SettingsPanel/QualityButton/Text", {}},
        {"settings.controls", "mainmenu", "/Canvas/SettingsPanel/ControlsButton/Text", {}},
        {"settings.low", "mainmenu", "/Canvas/SettingsPanel/QualityPanel/Low/Text", {}},
        {"settings.medium", "mainmenu", "/Canvas/SettingsPanel/QualityPanel/Medium/Text", {}},
        {"settings.high", "mainmenu", "/Canvas/SettingsPanel/QualityPanel/High/Text", {}},
        {"mode.normal", "modeselect", "/Canvas/NormalButton/Text", {}},
        {"mode.drifting", "modeselect", "/Canvas/DriftButton/Text", {}},
        {"mode.wheel", "modeselect", "/Canvas/TwoWheelButton/Text", {}},
        // The coin label: its caption, then ": " and the coins (up to the 32-bit bound).
        {"garage.coins", "mainmenu", "/Canvas/UiEdit/Coins", {{"", ": 2147483647"}}},
        {"garage.coins", "mainmenu", "/Canvas/PanelEdit/CoinsEdit", {{"", ": 2147483647"}}},
        // The shops' messages; "@key" is that key's text in the same language.
        {"shop.notEnough", "mainmenu", "/Canvas/ShopMessage/Text", {{"need", "10000"}, {"have", "9999"}}},
        {"shop.notEnoughPlate", "mainmenu", "/Canvas/ShopMessage/Text", {{"need", "2000"}, {"have", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@item.niva"}, {"price", "10000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@item.red"}, {"price", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@item.black"}, {"price", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@item.green"}, {"price", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@item.yellow"}, {"price", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@item.paint"}, {"price", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@rims.rim6"}, {"price", "2000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@spoilers.spoiler5"}, {"price", "3000"}}},
        {"shop.bought", "mainmenu", "/Canvas/ShopMessage/Text", {{"item", "@spoilers.none"}, {"price", "3000"}}},
        {"shop.bought",
         "mainmenu",
         "/Canvas/ShopMessage/Text",
         {{"item", "@item.plate"}, {"plate", "WWWWWWWWWWWW"}, {"price", "2000"}}},
        {"plate.refused", "mainmenu", "/Canvas/PlatePanel/Notice", {{"chars", "U+1F600 U+000A"}}},
        // The video ad's countdown (a video of up to 99 s), its end and its close button.
        {"ad.rewardIn", "mainmenu", "/Canvas/AdVideo/Status", {{"seconds", "99"}}},
        {"ad.earned", "mainmenu", "/Canvas/AdVideo/Status", {{"coins", "2000"}}},
        {"ad.closeNoReward", "mainmenu", "/Canvas/AdVideo/CloseButton", {}},
        {"common.close", "mainmenu", "/Canvas/AdVideo/CloseButton", {}},
        // The progress banner: the cause, what it means, the folder (a typical one; a longer one is shrunk).
        {"progress.otherCopy", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.movedAside", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.salvaged", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.notWritable", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.cannotUse", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.diskFull", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.saveFailed", "mainmenu", "/Canvas/ProgressBanner/Box/Message", {}},
        {"progress.otherCopyDetail", "mainmenu", "/Canvas/ProgressBanner/Box/Detail", {}},
        {"progress.movedAsideDetail",
         "mainmenu",
         "/Canvas/ProgressBanner/Box/Detail",
         {{"file", "progress.db.corrupt-20261226T013000-2"}}},
        {"progress.salvagedDetail",
         "mainmenu",
         "/Canvas/ProgressBanner/Box/Detail",
         {{"file", "progress.db.corrupt-20261226T013000-2"}}},
        {"progress.notWritableDetail", "mainmenu", "/Canvas/ProgressBanner/Box/Detail", {}},
        {"progress.seeLog",
         "mainmenu",
         "/Canvas/ProgressBanner/Box/Detail",
         {{"log", "/home/player/.local/state/driftgarage/driftgarage.log"}}},
        {"progress.diskFullDetail", "mainmenu", "/Canvas/ProgressBanner/Box/Detail", {}},
        {"progress.saveFailedDetail", "mainmenu", "/Canvas/ProgressBanner/Box/Detail", {}},
        {"progress.folder",
         "mainmenu",
         "/Canvas/ProgressBanner/Box/Folder",
         {{"folder", "/home/player/.local/share/driftgarage"}}},
        // The window and sound settings, in the garage's panel and the pause menu's (the volume at its widest).
        {"settings.display.window", "mainmenu", "/Canvas/SettingsPanel/Extras/DisplayButton/Text", {}},
        {"settings.display.fullscreen", "mainmenu", "/Canvas/SettingsPanel/Extras/DisplayButton/Text", {}},
        {"settings.volume", "mainmenu", "/Canvas/SettingsPanel/Extras/VolumeLabel", {{"value", "100"}}},
        {"settings.sound.on", "mainmenu", "/Canvas/SettingsPanel/Extras/MuteButton/Text", {}},
        {"settings.sound.off", "mainmenu", "/Canvas/SettingsPanel/Extras/MuteButton/Text", {}},
        {"settings.display.window", "roads", "/Canvas/PauseSettings/Dialog/Extras/DisplayButton/Text", {}},
        {"settings.display.fullscreen", "roads", "/Canvas/PauseSettings/Dialog/Extras/DisplayButton/Text", {}},
        {"settings.volume", "roads", "/Canvas/PauseSettings/Dialog/Extras/VolumeLabel", {{"value", "100"}}},
        {"settings.sound.on", "roads", "/Canvas/PauseSettings/Dialog/Extras/MuteButton/Text", {}},
        {"settings.sound.off", "roads", "/Canvas/PauseSettings/Dialog/Extras/MuteButton/Text", {}},
    };
    return list;
}

// Loads the scenes once for the suite and records where each text is shown. The places hold copied
// numbers and strings, not widget pointers, so the tests can use them after another scene has been
// loaded.
class CatalogueTest : public ::testing::Test {
protected:
    // The game is registered before the runtime is created and started. A failed start or load
    // ends the setup at that point, leaving later scenes ungathered.
    static void SetUpTestSuite() {
        game::registerGame();
        platform::log().setEcho(false);
        platform::RuntimeOptions o;
        o.rootDir = DG_SOURCE_DIR;
        s_runtime = new platform::Runtime(o);
        ASSERT_EQ(s_runtime->start(), "");
        // buildList is not filled in here, so the scenes are those that RuntimeOptions names by
        // default.
        for (const std::string& name : o.buildList) {
            ASSERT_EQ(s_runtime->engine().loadNow(name), "");
            // gather reads the engine's current scene, so it has to follow the load of that same
            // scene. An ASSERT that fails inside it leaves gather but not this loop.
            gather(name, *s_runtime->engine().scene());
        }
    }
    static void TearDownTestSuite() {
        delete s_runtime;
        s_runtime = nullptr;
        platform::log().setEcho(true);
    }

    static Place placeOf(const std::string& scene, const platform::Widget& w, int fontSize) {
        float x, y, width, height;
        // The box is taken as laid out on the screen. The position comes back too and is dropped,
        // since fitting depends on the size alone.
        w.screenRect(x, y, width, height);
        return {scene + ":" + w.object().path(), width, height, static_cast<float>(fontSize), false};
    }

    // Collects two kinds of places: widgets that carry a key themselves go to s_places, and the
    // entries of codeTexts() for this scene go to s_codePlaces. A key used by several widgets gets
    // one place for each, so the narrowest is measured as well.
    static void gather(const std::string& scene, platform::Scene& s) {
        for (auto* l : s.componentsOfType<platform::Label>())
            if (!l->textKey.empty()) s_places[l->textKey].push_back(placeOf(scene, *l, l->fontSize));
        for (auto* b : s.componentsOfType<platform::Button>())
            if (!b->textKey.empty()) s_places[b->textKey].push_back(placeOf(scene, *b, b->fontSize));
        for (auto* f : s.componentsOfType<platform::InputField>())
            if (!f->placeholderKey.empty()) s_places[f->placeholderKey].push_back(placeOf(scene, *f, f->fontSize));
        for (auto* t : s.componentsOfType<platform::Text3D>())
            if (!t->textKey.empty())
                s_places[t->textKey].push_back(
                    {scene + ":" + t->object().path(), t->maxWidth, 0, t->characterSize, true});
        for (const CodeText& c : codeTexts()) {
            // Compares contents, not pointers, because one side is a std::string.
            if (c.scene != scene) continue;
            platform::Object* o = s.findByPath(c.path);
            // A widget that was renamed or moved in the scene fails here by its path, instead of
            // dropping out of the check.
            ASSERT_NE(o, nullptr) << c.path;
            // The label is tried first, so an object that has both components is measured as a
            // label.
            if (auto* l = o->getComponent<platform::Label>())
                s_codePlaces.push_back({&c, placeOf(scene, *l, l->fontSize)});
            else if (auto* b = o->getComponent<platform::Button>())
                s_codePlaces.push_back({&c, placeOf(scene, *b, b->fontSize)});
            else ADD_FAILURE() << c.path << " is neither a label nor a button";
        }
    }

    // Builds the text the player would see in one language: placeholders are replaced first, then
    // the values without a name are appended. For the coin label this gives the caption followed
    // by ": 2147483647".
    static std::string filled(const CodeText& c, const std::string& text, int lang) {
        std::string out = text;
        // Twice: a filled-in message may hold a placeholder of its own ("Plate {plate}").
        for (int pass = 0; pass < 2; ++pass)
            for (auto [name, arg] : c.args) {
                // An empty name would make the placeholder "{}"; such values are handled after the
                // passes.
                if (!*name) continue;
                // "@item.red" is looked up in the language being checked, so a Russian message is
                // measured with the Russian name of the item.
                const std::string value = arg[0] == '@' ? messages().text(arg + 1, lang) : arg;
                const std::string ph = std::string("{") + name + "}";
                // Searches from the start after each replacement, which fills repeated
                // placeholders too. A value must not contain its own placeholder, or this loop
                // would not end.
                for (auto at = out.find(ph); at != std::string::npos; at = out.find(ph))
                    out.replace(at, ph.size(), value);
            }
        for (auto [name, arg] : c.args)
            if (!*name) out += arg;  // appended by the game
        return out;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline platform::Runtime* s_runtime = nullptr;
    // From a key to the places of the widgets that name it.
    static inline std::map<std::string, std::vector<Place>> s_places;
    // A vector and not a map, since one key can come with different arguments; each entry is
    // checked with its own filled-in text.
    static inline std::vector<std::pair<const CodeText*, Place>> s_codePlaces;
};

/// A too-wide text is drawn smaller; below three quarters of its size it no longer reads as the same button
/// text as its neighbours, well before it overflows (kGuiTextMinShrink).
constexpr float kReadableShrink = 0.75f;

std::string hex(char32_t c) {
    char buf[16];
    // Pads to at least four digits and does not cut longer values: 0x41 gives U+0041 and 0x1F600
    // gives U+1F600. The longest result is ten characters and the terminator, within the 16 bytes.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Checks both directions: a key used by a widget or by codeTexts() must have a text, and a key in
// the catalogue must be used. A new text set from code therefore needs an entry in codeTexts().
TEST_F(CatalogueTest, EveryKeyIsShownSomewhereAndEveryShownKeyExists) {
    std::set<std::string> shown;
    for (const auto& [key, places] : s_places) {
        shown.insert(key);
        EXPECT_TRUE(messages().has(key)) << "no text for " << key << " (" << places.front().where << ")";
    }
    for (const CodeText& c : codeTexts()) {
        shown.insert(c.key);
        EXPECT_TRUE(messages().has(c.key)) << c.key;
        // A text that appears inside another one, such as an item's name in a shop message, counts
        // as shown too.
        for (const auto& [name, arg] : c.args)
            if (arg[0] == '@') shown.insert(arg + 1);
    }
    for (const std::string& key : messages().keys()) EXPECT_TRUE(shown.count(key)) << key << " is shown nowhere";
}

TEST_F(CatalogueTest, EveryTextFitsItsWidgetWithGlyphsTheFontHas) {
    platform::TextMeasure gui;
    ASSERT_EQ(gui.load(platform::findFontFile(true)), "");
    platform::FontAtlas world;
    ASSERT_EQ(world.load(platform::findFontFile(false)), "");

    auto check = [&](const std::string& key, int lang, const std::string& text, const Place& p) {
        const std::string what =
            std::string(Messages::languageCode(lang)) + " " + key + " \"" + text + "\" at " + p.where;
        // A 3D text is checked for glyphs in the world font alone; its height of 0 would fail the
        // box check below.
        if (p.text3d) {
            for (char32_t c : platform::decodeUtf8(text))
                EXPECT_TRUE(world.has(c)) << what << ": the 3D font has no " << hex(c);
            return;
        }
        for (char32_t c : gui.missingGlyphs(text)) ADD_FAILURE() << what << ": the font has no " << hex(c);
        // The factor by which the font must shrink for the text to fit the width. A text that
        // needs 0.7 is refused although it would then fit, since the limit is 0.75.
        const float shrink = gui.shrinkToFit(text, p.fontPx, p.width);
        EXPECT_GE(shrink, kReadableShrink)
            << what << ": " << gui.width(text, p.fontPx) << " px wide in a widget of " << p.width << " px";
        // The height is judged at the size really drawn: a 40 px font with a factor of 0.8 is
        // measured at 32 px.
        EXPECT_LE(gui.lineHeight(p.fontPx * shrink), p.height) << what << ": taller than its widget";
    };
    int checked = 0;
    for (int lang = 0; lang < Messages::kLanguageCount; ++lang) {
        for (const auto& [key, places] : s_places)
            for (const Place& p : places) {
                check(key, lang, messages().text(key, lang), p);
                ++checked;
            }
        for (const auto& [c, p] : s_codePlaces) {
            check(c->key, lang, filled(*c, messages().text(c->key, lang), lang), p);
            ++checked;
        }
    }
    // Asks for more than 200 checks, so that empty lists of places cannot make the test pass.
    EXPECT_GT(checked, 4 * 50);
}

TEST_F(CatalogueTest, ACatalogueWithAKeyMissingInOneLanguageIsRefused) {
    // A copy of the real files with one key taken out of the Turkish file.
    const std::string dir = ::testing::TempDir() + "dg-lang-missing";
    // Does not fail when the folder is already there; the files in it are overwritten.
    std::filesystem::create_directories(dir);
    for (const char* code : {"en", "az", "tr", "ru"}) {
        std::ifstream in(std::string(DG_SOURCE_DIR) + "/assets/lang/" + code + ".yaml");
        std::ofstream out(dir + "/" + code + ".yaml");
        // rfind with position 0 tests whether the line starts with the key. The colon belongs to
        // the match, so a longer key with the same beginning stays in the file.
        for (std::string line; std::getline(in, line);)
            if (std::string(code) != "tr" || line.rfind("garage.play:", 0) != 0) out << line << "\n";
    }
    // A catalogue of its own, so the failed load does not touch the shared one behind messages().
    platform::Messages m;
    // Compares the beginning of the error: the file with the gap, the key and the reference file.
    // What follows "en.yaml:" is left open.
    EXPECT_EQ(m.load(dir).rfind("tr.yaml: no text for \"garage.play\" (en.yaml:", 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace

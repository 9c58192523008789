// Customize mode: the preview cameras at creation, entering and leaving, the tool buttons' panels and cameras,
// the take-back of unbought paints, rims and spoilers, and the two ways of closing the paint tool.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "garage/CarNumberEdit.hpp"
#include "garage/CarSelect.hpp"
#include "garage/ColorButton.hpp"
#include "garage/ColorChanger.hpp"
#include "garage/Customize.hpp"
#include "garage/DiskChange.hpp"
#include "garage/Done.hpp"
#include "garage/ExitCustomize.hpp"
#include "garage/OnClickSpoiler.hpp"
#include "garage/SpoilerChange.hpp"
#include "garage/awakemanager.hpp"
#include "garage/onClickDisk.hpp"
#include "garage/onClickPeredok.hpp"
#include "platform/core/Asset.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Camera.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using game::CarSelect;
using game::Customize;
using game::PlayerPrefsBoolCoolor;
using game::PlayerPrefsManager;
using platform::Color;

// Builds a garage with customize mode, puts panels, cameras and progress statics into a chosen
// state, presses one handler or a sequence of them, and checks what changed. Two cars share one
// set of handlers, so most tables run for car 0 (Vaz) and car 1 (Niva), and several add index 2,
// which matches neither. These six names double as object names under /Cams, and their Vaz or Niva
// ending tells the tests which car a camera belongs to.
const char* const kCameras[6] = {"CamLeftVaz",   "CamLeftNiva",   "CamFrontVaz",
                                 "CamFrontNiva", "CamSpoilerVaz", "CamSpoilerNiva"};

/// The miniature garage with customize mode: six preview cameras (enabled as loaded, so the set-up has
/// something to switch off), the main camera, the panels, the tool buttons on /Tools, the paint tool's buttons
/// on /Paint and two bodies tagged "aracdis" (the second inactive).
std::string customizeYaml() {
    std::string y = "  - name: Cams\n    children:\n";
    // The names come from kCameras, so the objects here and the lookups in cam() cannot drift
    // apart.
    for (const char* c : kCameras) y += std::string("    - { name: ") + c + ", components: [{ type: Camera }] }\n";
    y += "  - { name: MainCamera, components: [{ type: Camera }] }\n";
    y += "  - { name: UiEdit }\n  - { name: PanelEdit, active: false }\n  - { name: ColorPrice, active: false }\n";
    for (const char* p : {"PlatePanel", "SettingsPanel", "PeredokPanel", "DiskPanel", "SpoilerPanel"})
        y += std::string("  - { name: ") + p + ", active: false }\n";
    y += "  - { name: Body, tag: aracdis }\n  - { name: Body2, tag: aracdis, active: false }\n";
    // The objects not made in this function, such as /Customize, /ColorTool and /PriceDisk, belong
    // to the base garage that startGarage puts this text into.
    y += "  - name: Mode\n    components:\n"
         "      - { type: Customize, CustomizeButton: /Customize, UiEdit: /UiEdit, PanelEdit: /PanelEdit,\n"
         "          ColorTool: /ColorTool, ColorPrice: /ColorPrice, PlatePanel: /PlatePanel,\n"
         "          SettingsPanel: /SettingsPanel, peredokPanel: /PeredokPanel, diskPanel: /DiskPanel,\n"
         "          priceDisk: /PriceDisk, spoilerPanel: /SpoilerPanel, priceSpoiler: /PriceSpoiler, vaz: vazBody,\n"
         "          Niva: nivaBody, mainCamera: /MainCamera }\n";
    // All five tools sit on one object and are told apart by component type. Their field names
    // differ for the same object: /PeredokPanel is Slider in one and Peredok in another, and the
    // field ColorButton takes /ColorTool.
    y += "  - name: Tools\n    components:\n"
         "      - { type: ColorButton, ColorTool: /ColorTool, PlatePanel: /PlatePanel, Slider: /PeredokPanel,\n"
         "          panelDisk: /DiskPanel, spoilerPanel: /SpoilerPanel }\n"
         "      - { type: CarNumberEdit, CarPlatePanel: /PlatePanel, ColorTool: /ColorTool, Slider: /PeredokPanel,\n"
         "          panelDisk: /DiskPanel, spoilerPanel: /SpoilerPanel }\n"
         "      - { type: onClickDisk, ColorButton: /ColorTool, Peredok: /PeredokPanel, carNumber: /PlatePanel,\n"
         "          panelDisk: /DiskPanel, SpoilerPanel: /SpoilerPanel }\n"
         "      - { type: onClickPeredok, Slider: /PeredokPanel, ColorButton: /ColorTool,\n"
         "          CarNumberButton: /PlatePanel, panelDisk: /DiskPanel, spoilerPanel: /SpoilerPanel }\n"
         "      - { type: OnClickSpoiler, ColorButton: /ColorTool, Peredok: /PeredokPanel, carNumber: /PlatePanel,\n"
         "          panelDisk: /DiskPanel, SpoilerPanel: /SpoilerPanel }\n";
    y += "  - name: Paint\n    components:\n"
         "      - { type: ColorChanger, ColorPrice: /ColorPrice, material: vazBody, materialNiva: nivaBody }\n"
         "      - { type: Done, ColorTool: /ColorTool }\n"
         "      - { type: ExitCustomize, ColorTool: /ColorTool, ColorPrice: /ColorPrice, material: vazBody,\n"
         "          materialNiva: nivaBody }\n";
    return y;
}

// The colour SetUp writes for both bodies; a body still showing it has not been painted.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Store keys of the paint selection: five for the Vaz, then the same five with a final N for the
// Niva. The home button test reads the car from that last letter.
const char* const kFlagKeys[10] = {"IsRed",  "IsWhite",  "IsBlack",  "IsGreen",  "IsYellow",
                                   "IsRedN", "IsWhiteN", "IsBlackN", "IsGreenN", "IsYellowN"};

// Fixture that adds the two body materials and short accessors to the garage. Call
// startCustomize() before using the accessors, and fetch references again after each restart,
// since they point into the running engine.
class CustomizeTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // an engine is started.
        std::ofstream(scenesDir() + "/materials.yaml")
            << "materials:\n  vazBody: { color: [0.5, 0.5, 0.5, 1] }\n  nivaBody: { color: [0.5, 0.5, 0.5, 1] }\n";
    }
    /// A fresh garage with the statics back to their initial values (a table runs several in one test).
    void startCustomize() {
        // The reset has to come before the start: creation then fills the camera statics from
        // null. It also wipes progress values, so tests assign theirs after this call.
        platform::Registry::instance().resetStatics();
        startGarage(customizeYaml());
    }

public:  // for the press functions of the case tables
    platform::Camera& cam(const std::string& name) { return *object("/Cams/" + name).getComponent<platform::Camera>(); }
    // Reads the component's enabled flag, which is separate from the active flag of its object.
    bool on(const std::string& name) { return cam(name).enabled; }
    platform::Material& body(const char* name) { return *engine().assets().find<platform::Material>(name); }
    template <class T>
    T& at(const std::string& path) {
        // The component is dereferenced without a check, so the object at the path must carry a T.
        return *object(path).getComponent<T>();
    }

protected:
    Customize& mode() { return at<Customize>("/Mode"); }
    // With all six on, a camera found off afterwards was switched off by the press.
    void setAllCameras(bool enabled) {
        for (const char* c : kCameras) cam(c).enabled = enabled;
    }
};

TEST_F(CustomizeTest, PreviewCamerasAreFoundAndSwitchedOffAtCreation) {
    startCustomize();
    for (const char* c : kCameras) EXPECT_FALSE(on(c)) << c;
    // The statics are compared by address with the components of this scene, so a pointer left
    // from an earlier garage would not match.
    EXPECT_EQ(Customize::VazLeft, &cam("CamLeftVaz"));
    EXPECT_EQ(Customize::NivaLeft, &cam("CamLeftNiva"));
    EXPECT_EQ(Customize::VazFront, &cam("CamFrontVaz"));
    EXPECT_EQ(Customize::NivaFront, &cam("CamFrontNiva"));
    EXPECT_EQ(Customize::spoilerVaz, &cam("CamSpoilerVaz"));
    EXPECT_EQ(Customize::spoilerNiva, &cam("CamSpoilerNiva"));
}

TEST_F(CustomizeTest, EnteringShowsTheCurrentCarsLeftViewAndStopsTheTurntable) {
    // All six on beforehand: the cameras entering leaves alone must stay on.
    struct Case {
        int car;
        bool vazLeft, nivaLeft;
    };
    // For car 0 the Vaz's left view stays and the Niva's goes off; car 1 is the mirror image.
    // Index 2 switches neither.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}}) {
        SCOPED_TRACE(c.car);
        startCustomize();
        // A speed other than 0 is needed here, or the check for a stopped turntable would prove
        // nothing.
        game::awakemanager::rotateSpeed = 4;
        CarSelect::currentCar = c.car;
        object("/SettingsPanel").setActive(true);
        setAllCameras(true);
        mode().CustomizeClick();
        EXPECT_FALSE(active("/UiEdit"));
        EXPECT_TRUE(active("/PanelEdit"));
        EXPECT_FALSE(active("/SettingsPanel"));
        EXPECT_EQ(game::awakemanager::rotateSpeed, 0.0f);
        EXPECT_FALSE(object("/MainCamera").getComponent<platform::Camera>()->enabled);
        EXPECT_EQ(on("CamLeftVaz"), c.vazLeft);
        EXPECT_EQ(on("CamLeftNiva"), c.nivaLeft);
        // The spoiler views are not treated alike: for car 0 or 1 the Niva's goes off while the
        // Vaz's, checked below, stays on.
        EXPECT_EQ(on("CamSpoilerNiva"), c.car == 2) << "the Niva's spoiler view goes for either car";
        EXPECT_TRUE(on("CamFrontVaz"));
        EXPECT_TRUE(on("CamFrontNiva"));
        EXPECT_TRUE(on("CamSpoilerVaz"));
    }
}

TEST_F(CustomizeTest, EachToolOpensItsPanelAloneAndPicksItsView) {
    struct Case {
        const char* tool;
        void (*press)(CustomizeTest&);
        const char* panel;
        bool left, front, spoiler;  ///< The current car's cameras afterwards, from all on.
    };
    // The lambdas capture nothing, so they convert to plain function pointers; that is why the
    // fixture is handed to them as an argument.
    const Case cases[] = {
        {"paint", [](CustomizeTest& t) { t.at<game::ColorButton>("/Tools").onClickColor(); }, "/ColorTool", true, false,
         true},  // the paint tool leaves the spoiler camera alone
        {"plate", [](CustomizeTest& t) { t.at<game::CarNumberEdit>("/Tools").onClickCarNumber(); }, "/PlatePanel",
         false, true, false},
        {"rims", [](CustomizeTest& t) { t.at<game::onClickDisk>("/Tools").onClickDiskk(); }, "/DiskPanel", true, false,
         false},
        {"stance", [](CustomizeTest& t) { t.at<game::onClickPeredok>("/Tools").ClickPeredok(); }, "/PeredokPanel", true,
         false, false},
        {"spoiler", [](CustomizeTest& t) { t.at<game::OnClickSpoiler>("/Tools").onClickSpoiler(); }, "/SpoilerPanel",
         false, false, true},
    };
    const char* const panels[5] = {"/ColorTool", "/PlatePanel", "/DiskPanel", "/PeredokPanel", "/SpoilerPanel"};
    for (int car : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.tool << " on car " << car);
            startCustomize();
            CarSelect::currentCar = car;
            // All five panels start open, so a tool has to close the four others as well as keep
            // its own.
            for (const char* p : panels) object(p).setActive(true);
            setAllCameras(true);
            c.press(*this);
            // This holds for index 2 too: the panels switch whatever the car, and just the cameras
            // depend on it.
            for (const char* p : panels) EXPECT_EQ(active(p), std::string(p) == c.panel) << p;
            const bool niva = car == 1;
            for (int k = 0; k < 2; ++k) {
                // True when this pass's car (k 0 Vaz, k 1 Niva) is the current one. With the plate
                // tool on car 1, CamFrontNiva stays on, CamLeftNiva and CamSpoilerNiva go off, and
                // the three Vaz cameras keep their on state. On car 2 it is false for both, so all
                // six stay on.
                const bool mine = car != 2 && (k == 1) == niva;
                const std::string suffix = k == 1 ? "Niva" : "Vaz";
                EXPECT_EQ(on("CamLeft" + suffix), mine ? c.left : true) << suffix;
                EXPECT_EQ(on("CamFront" + suffix), mine ? c.front : true) << suffix;
                EXPECT_EQ(on("CamSpoiler" + suffix), mine ? c.spoiler : true) << suffix;
            }
        }
    }
}

// Presses follow one another without a reset, so each tool starts from the cameras the last one
// left. The spoiler tool turns the left view off and its own on; paint turns the left view back on
// but does not touch the spoiler view, which leaves two on. Plate and rims both clear the spoiler
// view, so the final state has one.
TEST_F(CustomizeTest, ToolSequencesLeaveTheRightCamerasOn) {
    startCustomize();
    mode().CustomizeClick();
    at<game::OnClickSpoiler>("/Tools").onClickSpoiler();
    at<game::ColorButton>("/Tools").onClickColor();
    EXPECT_TRUE(on("CamSpoilerVaz")) << "spoiler, then paint: both views on";
    EXPECT_TRUE(on("CamLeftVaz"));
    at<game::CarNumberEdit>("/Tools").onClickCarNumber();
    at<game::onClickDisk>("/Tools").onClickDiskk();
    EXPECT_FALSE(on("CamFrontVaz")) << "plate, then rims: the left view alone";
    EXPECT_TRUE(on("CamLeftVaz"));
    EXPECT_FALSE(on("CamSpoilerVaz"));
}

TEST_F(CustomizeTest, StanceButtonTakesTheBodyTaggedAracdisAnewEachPress) {
    startCustomize();
    auto& stance = at<game::onClickPeredok>("/Tools");
    stance.ClickPeredok();
    EXPECT_EQ(game::onClickPeredok::aracdis, &object("/Body").transform());
    // Swapping the active body between presses shows that the tag is looked up again and that an
    // inactive body is passed over. A pointer kept from the first press would still be /Body.
    object("/Body").setActive(false);
    object("/Body2").setActive(true);
    stance.ClickPeredok();
    EXPECT_EQ(game::onClickPeredok::aracdis, &object("/Body2").transform());
}

TEST_F(CustomizeTest, HomeRestoresTheGarageViewAndStoresOnlyTheCurrentCarsPaintFlags) {
    for (int car : {0, 1, 2}) {
        SCOPED_TRACE(car);
        startCustomize();
        CarSelect::currentCar = car;
        // Entering first switches the main camera off and sets the speed to 0, so the home button
        // has both to restore.
        mode().CustomizeClick();
        for (const char* p : {"/ColorTool", "/ColorPrice", "/PlatePanel", "/SettingsPanel", "/PeredokPanel",
                              "/DiskPanel", "/SpoilerPanel", "/PriceDisk", "/PriceSpoiler"})
            object(p).setActive(true);
        object("/Customize").setActive(false);
        setAllCameras(true);
        // Black is selected on both cars, so writing the wrong car's flags would show as a 1 where
        // the mark 7 should be.
        PlayerPrefsBoolCoolor::isBlack = PlayerPrefsBoolCoolor::isBlackN = 1;
        // A mark on every flag key: what the home button does not write keeps it.
        for (const char* key : kFlagKeys) platform::store().setInt(key, 7);
        mode().onClickHomeButton();
        EXPECT_TRUE(active("/Customize"));
        EXPECT_TRUE(active("/UiEdit"));
        for (const char* p : {"/PanelEdit", "/ColorTool", "/ColorPrice", "/PlatePanel", "/SettingsPanel",
                              "/PeredokPanel", "/DiskPanel", "/SpoilerPanel", "/PriceDisk", "/PriceSpoiler"})
            EXPECT_FALSE(active(p)) << p;
        EXPECT_TRUE(object("/MainCamera").getComponent<platform::Camera>()->enabled);
        EXPECT_EQ(game::awakemanager::rotateSpeed, 4.0f);
        for (const char* c : kCameras) {
            const bool niva = std::string(c).find("Niva") != std::string::npos;
            // Leaving switches off the three cameras of the current car and leaves the other car's
            // three on. With index 2 none goes off.
            const bool mine = car != 2 && niva == (car == 1);
            EXPECT_EQ(on(c), !mine) << c;
        }
        for (const char* key : kFlagKeys) {
            const std::string k = key;
            const bool niva = k.back() == 'N';
            // A prefix test, so it matches both IsBlack and IsBlackN. For car 0 the store then
            // holds 1 under IsBlack, 0 under the four other Vaz keys and still 7 under the five
            // ending in N; for car 2 all ten keep 7.
            const int flag = k.rfind("IsBlack", 0) == 0 ? 1 : 0;
            EXPECT_EQ(stored(key), car != 2 && niva == (car == 1) ? flag : 7) << key;
        }
    }
}

TEST_F(CustomizeTest, LeavingPaintsWhiteOverAnUnboughtPreview) {
    using B = PlayerPrefsBoolCoolor;
    using M = PlayerPrefsManager;
    // Flags and ownership as set before leaving; the body shows red beforehand.
    struct Case {
        const char* what;
        int isBlack, black, isGreen, green, isYellow, yellow, isRed, red;
        bool white;
    };
    // The colours are not checked independently. An owned black ends the matter even with an
    // unowned green selected, while an owned green does not shield an unowned yellow. A change to
    // the order or nesting of those checks shows up in these two rows.
    const Case cases[] = {
        {"unowned red", 0, 0, 0, 0, 0, 0, 1, 0, true},
        {"owned red stays", 0, 0, 0, 0, 0, 0, 1, 1, false},
        {"unowned yellow over owned green", 0, 0, 1, 1, 1, 0, 0, 0, true},
        {"unowned black", 1, 0, 0, 0, 0, 0, 0, 0, true},
        {"owned black: green is not looked at", 1, 1, 1, 0, 0, 0, 0, 0, false},
        {"unowned green", 0, 0, 1, 0, 0, 0, 0, 0, true},
        {"nothing selected", 0, 0, 0, 0, 0, 0, 0, 0, false},
    };
    for (int car : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " on car " << car);
            startCustomize();
            CarSelect::currentCar = car;
            const bool niva = car == 1;
            (niva ? B::isBlackN : B::isBlack) = c.isBlack;
            (niva ? M::blackNiva : M::black) = c.black;
            (niva ? B::isGreenN : B::isGreen) = c.isGreen;
            (niva ? M::greenNiva : M::green) = c.green;
            (niva ? B::isYellowN : B::isYellow) = c.isYellow;
            (niva ? M::yellowNiva : M::yellow) = c.yellow;
            (niva ? B::isRedN : B::isRed) = c.isRed;
            (niva ? M::redNiva : M::red) = c.red;
            // Both bodies start red, so white can come only from the press, and a repaint of the
            // wrong car is seen as well.
            body("vazBody").color = body("nivaBody").color = Color::red();
            mode().onClickHomeButton();
            EXPECT_EQ(body(niva ? "nivaBody" : "vazBody").color, c.white ? Color::white() : Color::red());
            EXPECT_EQ(body(niva ? "vazBody" : "nivaBody").color, Color::red()) << "the other car keeps its paint";
            // Taking back the paint does not clear the choice: an unowned red turns the body
            // white, yet its flag is still stored as 1.
            EXPECT_EQ(stored(niva ? "IsRedN" : "IsRed"), c.isRed) << "the selection is stored as it was";
            EXPECT_EQ(stored(niva ? "IsYellowN" : "IsYellow"), c.isYellow);
        }
    }
}

TEST_F(CustomizeTest, LeavingPutsRimSetOneOverAnUnboughtRimAndHidesAnUnboughtSpoiler) {
    using game::PlayerPrefsDisk;
    using game::PlayerPrefsSpoiler;
    struct Case {
        int car;
        bool owned;
    };
    // Each car runs with the previewed parts unowned and owned. Rim 3 and spoiler 1 are owned in
    // all four cases, so what differs is the ownership of rim 4 and spoiler 2.
    for (const Case& c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << (c.owned ? " owned" : " unowned"));
        startCustomize();
        CarSelect::currentCar = c.car;
        const std::string car = c.car == 1 ? "Niva" : "Vaz";
        // An owned rim 3 and spoiler 1 were on before the previews of rim 4 and spoiler 2.
        (c.car == 1 ? PlayerPrefsDisk::disk3N : PlayerPrefsDisk::disk3) = 1;
        (c.car == 1 ? PlayerPrefsSpoiler::spoiler1N : PlayerPrefsSpoiler::spoiler1) = 1;
        (c.car == 1 ? PlayerPrefsDisk::disk4N : PlayerPrefsDisk::disk4) = c.owned ? 1 : 0;
        (c.car == 1 ? PlayerPrefsSpoiler::spoiler2N : PlayerPrefsSpoiler::spoiler2) = c.owned ? 1 : 0;
        auto& rims = shop<game::DiskChange>();
        auto& spoilers = shop<game::SpoilerChange>();
        // The order matters: the owned parts are put on first and the previews replace them, so
        // the previews are what is on show when the mode is left.
        rims.onClickButton3();
        spoilers.OnClickButton1();
        rims.onClickButton4();
        spoilers.OnClickButton2();
        mode().onClickHomeButton();
        // An unowned rim 4 gives way to set 1, not to the owned rim 3 worn before it.
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(rimShown(car, k), k == (c.owned ? 4 : 1)) << "rim " << k;
        // Spoilers have no default: after an unowned spoiler 2 none is shown, not even the owned
        // spoiler 1.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(active("/Carousel/" + car + "/Spoiler" + std::to_string(k)), c.owned && k == 2) << k;
    }
}

TEST_F(CustomizeTest, DoneClosesThePaintToolAndResetPaintsBothBodiesWhite) {
    startCustomize();
    object("/ColorPrice").setActive(true);
    at<game::Done>("/Paint").done();
    EXPECT_FALSE(active("/ColorTool"));
    EXPECT_TRUE(active("/ColorPrice")) << "done leaves the price tag";

    object("/ColorTool").setActive(true);
    // Red is both owned and selected, the case in which the home button would keep the paint.
    // Resetting must still turn the body white and leave both values at 1.
    PlayerPrefsManager::red = PlayerPrefsBoolCoolor::isRed = 1;
    at<game::ColorChanger>("/Paint").red();
    // The bodies get different colours, and the Niva is not the current car, so the check covers a
    // reset of both materials.
    body("nivaBody").color = Color::green();
    // Entering turns on the Vaz's left view, which the last check expects to outlive the reset.
    mode().CustomizeClick();
    at<game::ExitCustomize>("/Paint").exitClick();
    EXPECT_FALSE(active("/ColorTool"));
    EXPECT_FALSE(active("/ColorPrice"));
    EXPECT_EQ(body("vazBody").color, Color::white()) << "white even over an owned paint";
    EXPECT_EQ(body("nivaBody").color, Color::white());
    EXPECT_EQ(PlayerPrefsBoolCoolor::isRed, 1);
    EXPECT_EQ(PlayerPrefsManager::red, 1);
    EXPECT_TRUE(on("CamLeftVaz")) << "the cameras stay";
}

TEST_F(CustomizeTest, MissingReferencesAreSkippedWithoutACrash) {
    // The components get no references at all, and the six preview cameras are not in this scene
    // either, so the camera static has to be null after the start.
    scene("garage", garagetest::garageYaml("  - { name: Mode, components: [{ type: Customize }] }\n"
                                           "  - { name: Tools, components: [{ type: ColorButton }] }\n"));
    scene("next", "scene: next\nobjects: []\n");
    start({"garage", "next"});
    frames(1);
    EXPECT_EQ(Customize::VazLeft, nullptr);
    at<Customize>("/Mode").CustomizeClick();
    at<game::ColorButton>("/Tools").onClickColor();
    at<Customize>("/Mode").onClickHomeButton();
    // Entering had set the speed to 0, so a 4 shows that the home handler still did its work
    // despite the empty references.
    EXPECT_EQ(game::awakemanager::rotateSpeed, 4.0f);
    EXPECT_EQ(body("vazBody").color, kGrey);
}

}  // namespace

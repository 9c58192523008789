/*
 * Checks where widgets land as the canvas changes size, using a menu loaded from a scene file
 * written to a temporary folder. The fixture starts the engine on that scene, and each test then
 * sets a canvas size and asks the loaded widgets for their rectangles or hit areas. No frame is
 * run in between, so the results must follow the size directly. The canvas size is shared by all
 * widgets rather than owned by the engine, so each test sets it before measuring.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/OnScreenControls.hpp"
#include "platform/ui/Widgets.hpp"

using namespace platform;

namespace {

/// A scene file whose canvas panel stretches over the screen, with right- and bottom-anchored children.
class WidgetRects : public ::testing::Test {
protected:
    void SetUp() override {
        registerUi();
        registerRender();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = (std::filesystem::temp_directory_path() / ("dg-widgets-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/materials.yaml") << "materials: { grey: { color: [0.5, 0.5, 0.5, 1] } }\n";
        std::ofstream(dir + "/menu.yaml") << R"(scene: menu
objects:
  - name: Canvas
    components: [ { type: Panel, stretch: true, color: [0, 0, 0, 0] } ]
    children:
      - name: Settings
        components: [ { type: Button, anchor: top-right, x: -20, y: 20, width: 160, height: 160 } ]
      - name: Gas
        components: [ { type: Pedal, kind: accelerate, anchor: bottom-right, x: -60, y: -60, width: 180, height: 300 } ]
      - name: Dim
        components: [ { type: Panel, stretch: true, margin: 100, anchor: bottom-right, x: 10, width: 5, height: 5 } ]
)";
        engine = std::make_unique<Engine>(EngineOptions{dir, {"menu"}, 1});
        ASSERT_EQ(engine->start(), "");
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
        // The size outlives the engine, so it is put back for later tests in the same process.
        Widget::setCanvasSize(1920, 1080);
    }
    template <class T>
    T& widget(const std::string& path) {
        return *engine->scene()->findByPath(path)->getComponent<T>();
    }
    struct Rect {
        float x, y, w, h;
    };
    static Rect rect(const Widget& w) {
        Rect r{};
        w.screenRect(r.x, r.y, r.w, r.h);
        return r;
    }

    std::string dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(WidgetRects, StretchedPanelsFollowTheScreenSoAnchoredChildrenKeepToItsEdges) {
    // The second case grows only the width and the third only the height, so a mix-up of the axes
    // shows.
    struct Case {
        float canvasW, canvasH;
    } cases[] = {{1920, 1080}, {2560, 1080}, {1920, 1440}};
    for (const Case& c : cases) {
        Widget::setCanvasSize(c.canvasW, c.canvasH);
        const Rect canvas = rect(widget<Panel>("/Canvas"));
        EXPECT_EQ(canvas.x, 0);
        EXPECT_EQ(canvas.w, c.canvasW);
        EXPECT_EQ(canvas.h, c.canvasH);
        const Rect settings = rect(widget<Button>("/Canvas/Settings"));
        // On the 2560 canvas the button spans 2380 to 2540, its x of -20 counting inward from the
        // right edge.
        EXPECT_EQ(settings.x + settings.w, c.canvasW - 20) << c.canvasW;
        EXPECT_EQ(settings.y, 20);
        // Margins inset every side alike whatever the anchor; x and y still shift the box.
        const Rect dim = rect(widget<Panel>("/Canvas/Dim"));
        // 100 of margin plus x of 10. On a 1920 canvas the box runs from 110 to 1830, 1720 wide;
        // the file's width and height of 5 play no part.
        EXPECT_EQ(dim.x, 110);
        EXPECT_EQ(dim.y, 100);
        EXPECT_EQ(dim.w, c.canvasW - 200);
        EXPECT_EQ(dim.h, c.canvasH - 200);
    }
}

TEST_F(WidgetRects, PointersFindControlsAtTheRightEdgeOfAWideScreen) {
    Widget::setCanvasSize(2560, 1080);
    const Pedal& gas = widget<Pedal>("/Canvas/Gas");
    // The pedal covers x 2320 to 2500 and y 720 to 1020 here, so (2410, 880) hits; (1770, 880)
    // would hit only on a 1920 canvas.
    EXPECT_TRUE(gas.contains(2560 - 150, 1080 - 200));
    EXPECT_FALSE(gas.contains(1920 - 150, 1080 - 200)) << "where a fixed 1920-wide canvas would have put it";
}

}  // namespace

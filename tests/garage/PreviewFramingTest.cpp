// The garage's six preview cameras, in the real garage: each sees every mesh of its car (body, all rim sets,
// all spoilers) inside the room that customize mode leaves free, right of the tool buttons, left of the tool
// panel and on screen, in a 16:9 and in a 4:3 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/registerGame.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/Find.hpp"

namespace {

struct Box {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

/// Grows `b` by every corner of every mesh under `o` as `cam` draws it on a canvas of `w` × `h` reference px.
void project(const platform::Object& o, const platform::Camera& cam, float w, float h, Box& b) {
    if (auto* mesh = o.getComponent<platform::Mesh>()) {
        const auto& d = *mesh->data();
        const platform::Mat4 toWorld = o.transform().localToWorld();
        const float k = (h / 2) / std::tan(cam.fieldOfView * platform::kDegToRad / 2);
        for (int c = 0; c < 8; ++c) {
            const platform::Vec3 corner{c & 1 ? d.boundsMax.x : d.boundsMin.x, c & 2 ? d.boundsMax.y : d.boundsMin.y,
                                        c & 4 ? d.boundsMax.z : d.boundsMin.z};
            const platform::Vec3 p = cam.object().transform().inverseTransformPoint(toWorld.transformPoint(corner));
            ASSERT_GT(p.z, 0.1f) << o.path() << " is behind " << cam.object().path();
            b.left = std::min(b.left, w / 2 + p.x / p.z * k);
            b.right = std::max(b.right, w / 2 + p.x / p.z * k);
            b.top = std::min(b.top, h / 2 - p.y / p.z * k);
            b.bottom = std::max(b.bottom, h / 2 - p.y / p.z * k);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) project(*o.child(i), cam, w, h, b);
}

float rightEdge(platform::Scene& s, const std::string& path) {
    float x, y, w, h;
    testkit::componentAt<platform::Widget>(s, path).screenRect(x, y, w, h);
    return x + w;
}
float leftEdge(platform::Scene& s, const std::string& path) {
    float x, y, w, h;
    testkit::componentAt<platform::Widget>(s, path).screenRect(x, y, w, h);
    return x;
}

TEST(PreviewFraming, EveryPreviewCameraSeesItsWholeCarBesideTheToolPanels) {
    game::registerGame();
    platform::log().setEcho(false);
    platform::RuntimeOptions o;
    o.rootDir = DG_SOURCE_DIR;
    platform::Runtime rt(o);
    ASSERT_EQ(rt.start(), "");
    platform::Scene& s = *rt.engine().scene();
    struct View {
        const char* camera;
        const char* car;
        const char* panel;
    };
    const View views[] = {
        {"/Carousel/Vaz2107/CamLeftVaz", "/Carousel/Vaz2107/Mount", "/Canvas/ColorTool"},
        {"/Carousel/Vaz2107/CamFrontVaz", "/Carousel/Vaz2107/Mount", "/Canvas/PlatePanel"},
        {"/Carousel/Vaz2107/CamSpoilerVaz", "/Carousel/Vaz2107/Mount", "/Canvas/SpoilerPanel"},
        {"/Carousel/Niva/CamLeftNiva", "/Carousel/Niva/Mount", "/Canvas/DiskPanel"},
        {"/Carousel/Niva/CamFrontNiva", "/Carousel/Niva/Mount", "/Canvas/PlatePanel"},
        {"/Carousel/Niva/CamSpoilerNiva", "/Carousel/Niva/Mount", "/Canvas/SpoilerPanel"},
    };
    for (const float height : {1080.0f, 1440.0f}) {  // 16:9 and 4:3: the reference frame keeps its width
        platform::Widget::setCanvasSize(1920, height);
        const float freeLeft = rightEdge(s, "/Canvas/PanelEdit/PaintButton");
        for (const View& v : views) {
            SCOPED_TRACE(std::string(v.camera) + (height > 1080 ? " at 4:3" : " at 16:9"));
            const auto& cam = testkit::componentAt<platform::Camera>(s, v.camera);
            Box b;
            project(testkit::objectAt(s, v.car), cam, 1920, height, b);
            EXPECT_GE(b.left, freeLeft) << "under the tool buttons";
            EXPECT_LE(b.right, leftEdge(s, v.panel)) << "under the tool panel";
            EXPECT_GE(b.top, 0.0f);
            EXPECT_LE(b.bottom, height);
        }
    }
    platform::Widget::setCanvasSize(1920, 1080);
    platform::log().setEcho(true);
}

}  // namespace

// The camera button on a small scene: the three cameras by name and the button's behaviour (no car, so nothing
// else switches cameras).
#include <gtest/gtest.h>

#include "driving/ToogleCamera.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// Builds a small scene from text, starts it in SetUp, and reaches the Camera and ToogleCamera
// components by object path. One test checks what the start alone leaves behind: the camera
// pointers and the enabled flags. The other sets all three flags before each call of change(), so
// no case depends on the result of the one before it.
class ToogleCameraTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene("cams", R"(scene: cams
objects:
  - { name: Carbehindcamera, components: [{ type: Camera }] }
  - { name: carfrontcamera, components: [{ type: Camera }] }
  - { name: Cam, children: [{ name: CarInsideCamera, components: [{ type: Camera }] }] }
  - { name: Button, components: [{ type: ToogleCamera }] }
)");
        start({"cams"});
    }
    // The result of getComponent is dereferenced unchecked, so the object at the path must carry a
    // Camera.
    platform::Camera& cam(const char* path) { return *object(path).getComponent<platform::Camera>(); }
    game::ToogleCamera& toggle() { return *object("/Button").getComponent<game::ToogleCamera>(); }
};

TEST_F(ToogleCameraTest, FirstRunFindsTheCamerasAndSwitchesOffFrontAndInside) {
    // The numbers do not follow the scene's order: cam2 is the inside camera and cam3 the front
    // one.
    EXPECT_EQ(toggle().cam1, &cam("/Carbehindcamera"));
    EXPECT_EQ(toggle().cam2, &cam("/Cam/CarInsideCamera"));
    EXPECT_EQ(toggle().cam3, &cam("/carfrontcamera"));
    EXPECT_TRUE(cam("/Carbehindcamera").enabled);  // the vehicle controller's to switch on
    EXPECT_FALSE(cam("/carfrontcamera").enabled);
    EXPECT_FALSE(cam("/Cam/CarInsideCamera").enabled);
}

TEST_F(ToogleCameraTest, ChangeAppliesTheFirstRowThatHolds) {
    struct Flags {
        bool behind, inside, front;
    };
    struct Case {
        Flags before, after;
    };
    // Rows with two cameras on pin the order of the checks. With inside and front on, the result
    // is behind alone; checking front first would give inside.
    const Case cases[] = {
        {{true, false, false}, {false, true, false}},    // behind -> inside
        {{false, true, false}, {true, false, false}},    // inside -> behind
        {{false, false, true}, {false, true, false}},    // front -> inside
        {{false, false, false}, {false, false, false}},  // none on: unchanged
        {{false, true, true}, {true, false, false}},     // inside decides before front
        {{true, true, false}, {false, true, false}},     // behind decides before inside
    };
    for (const Case& c : cases) {
        // testing::Message writes a bool as a word, so the inside-and-front row is tagged
        // falsetruetrue.
        SCOPED_TRACE(testing::Message() << c.before.behind << c.before.inside << c.before.front);
        cam("/Carbehindcamera").enabled = c.before.behind;
        cam("/Cam/CarInsideCamera").enabled = c.before.inside;
        cam("/carfrontcamera").enabled = c.before.front;
        toggle().change();
        EXPECT_EQ(cam("/Carbehindcamera").enabled, c.after.behind);
        EXPECT_EQ(cam("/Cam/CarInsideCamera").enabled, c.after.inside);
        EXPECT_EQ(cam("/carfrontcamera").enabled, c.after.front);
    }
}

}  // namespace

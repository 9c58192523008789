// Euler convention (R = Ry · Rx · Rz, degrees, read back in [0, 360)), world/local transforms and look-at.
#include <gtest/gtest.h>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace {

using platform::Quat;
using platform::Vec3;

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

float angleDiff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(Euler, AxesFollowTheConvention) {
    // Yaw +90 turns forward (+z) to the right (+x); pitch +90 turns it down; roll +90 turns right to up.
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3{0, -1, 0});
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
    // z is applied first, then x, then y.
    const Vec3 v{0.3f, -0.7f, 0.2f};
    const Vec3 composed = Quat::euler(0, 40, 0) * (Quat::euler(25, 0, 0) * (Quat::euler(0, 0, 60) * v));
    expectNear(Quat::euler(25, 40, 60) * v, composed);
}

TEST(Euler, RoundTripsIntoZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},  // negatives read back in [0, 360)
        {{0, 370, 0}, {0, 10, 0}},           // whole turns drop
        {{45, 180, 270}, {45, 180, 270}},
        {{89, 10, 5}, {89, 10, 5}},  // near the pole, still unique
        {{0, 0, -0.0001f}, {0, 0, 359.9999f}},
    };
    for (const Case& c : cases) {
        const Vec3 e = Quat::euler(c.in).eulerAngles();
        EXPECT_LT(angleDiff(e.x, c.out.x), 1e-2f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_LT(angleDiff(e.y, c.out.y), 1e-2f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_LT(angleDiff(e.z, c.out.z), 1e-2f) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.x, 360.0f);
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(Euler, AnyRotationSurvivesTheRoundTrip) {
    // Pitch beyond 90 reads back as another triple that is the same rotation; at the pole too.
    const Vec3 inputs[] = {{120, 30, 40}, {90, 30, 0}, {270, 45, 10}, {-90, 0, 33}, {33, 200, 350}};
    for (const Vec3& in : inputs) {
        const Quat q = Quat::euler(in);
        const Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(platform::angleBetween(q, back), 0.05f) << in.x << " " << in.y << " " << in.z;
    }
}

TEST(TransformTest, WorldAndLocalAgreeThroughParents) {
    platform::Scene s("t", 0);
    platform::Object& parent = s.root().addChild("Parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().localScale = {2, 2, 2};
    platform::Object& child = parent.addChild("Child");
    child.transform().localPosition = {0, 0, 1};
    // One unit forward in the parent, scaled by 2 and turned to +x.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), Vec3::right());
    child.transform().setPosition({10, 5, 0});
    expectNear(child.transform().localPosition, {0, 2.5f, 0});
    expectNear(child.transform().inverseTransformPoint({10, 5, 0}), {0, 0, 0});
    expectNear(parent.transform().inverseTransformDirection(Vec3::right()), Vec3::forward());
    child.transform().setRotation(Quat::euler(0, 0, 0));
    expectNear(child.transform().forward(), Vec3::forward());
    expectNear(child.transform().localEulerAngles(), {0, 270, 0}, 1e-2f);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    platform::Scene s("t", 0);
    platform::Object& cam = s.root().addChild("Cam");
    cam.transform().localPosition = {0, 2, -5};
    cam.transform().lookAt({0, 2, 5});
    expectNear(cam.transform().forward(), Vec3::forward());
    cam.transform().lookAt({3, 6, -5});
    expectNear(cam.transform().forward(), platform::normalize(Vec3{3, 4, 0}));
    expectNear(platform::normalize(cam.transform().right()) * 1.0f,
               platform::normalize(platform::cross(Vec3::up(), cam.transform().forward())));
}

TEST(TransformTest, RotateTurnsAboutTheObjectsOwnAxes) {
    platform::Scene s("t", 0);
    platform::Object& o = s.root().addChild("O");
    o.transform().setLocalEulerAngles({0, 90, 0});
    o.transform().rotate({90, 0, 0});  // pitch about its own right axis, which now points along world -z
    expectNear(o.transform().forward(), {0, -1, 0});
}

TEST(Slerp, HalfwayBetweenTwoYaws) {
    const Quat a = Quat::euler(0, 0, 0);
    const Quat b = Quat::euler(0, 90, 0);
    EXPECT_NEAR(platform::slerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(platform::slerp(a, b, 2.0f).eulerAngles().y, 90.0f, 1e-3f);  // t is clamped
}

}  // namespace

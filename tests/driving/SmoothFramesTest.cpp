// Smooth frames on the real driving scene: at 60 frames a second and 50 km/h the drawn car, its wheels and the
// follow camera advance in every frame by nearly the same distance, although physics steps at 50 a second. And the
// view a drive starts with: from behind the car, with no jump when the car drives off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/registerGame.hpp"
#include "driving/CarControl.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace fs = std::filesystem;

namespace {

using platform::Vec3;

class SmoothFrames : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerGame();
        platform::log().setEcho(false);
        platform::input().reset();
        m_dir = (fs::temp_directory_path() / ("dg-smooth-" + std::to_string(::getpid()))).string();
        fs::create_directories(m_dir);
        platform::RuntimeOptions o;
        o.rootDir = DG_SOURCE_ROOT;
        o.dataDir = m_dir;
        m_rt = std::make_unique<platform::Runtime>(o);
        ASSERT_EQ(m_rt->start(), "");
        press("/Canvas/UiEdit/PlayButton");
        press("/Canvas/NormalButton");
        ASSERT_EQ(m_rt->engine().scene()->name(), "roads");
    }
    void TearDown() override {
        m_rt.reset();
        platform::input().reset();
        platform::Registry::instance().resetStatics();
        fs::remove_all(m_dir);
        platform::log().setEcho(true);
    }
    void press(const std::string& path) {
        auto* b = m_rt->engine().scene()->findByPath(path)->getComponent<platform::Button>();
        m_rt->ui().queue([b] { b->click(); });
        m_rt->frame();
    }
    platform::Object& obj(const std::string& path) { return *m_rt->engine().scene()->findByPath(path); }
    /// One frame of 1/60 s with the throttle holding 50 km/h.
    void cruise() {
        const float kmh = car().getComponent<game::CarControl>()->speed;
        platform::input().setOverride("Vertical", std::clamp((50.0f - kmh) * 0.3f, 0.0f, 1.0f));
        m_rt->frame();
    }
    platform::Object& car() { return obj("/|||||==Arabalar==|||/Araba"); }

    std::string m_dir;
    std::unique_ptr<platform::Runtime> m_rt;
};

/// Largest change of the advance from one frame to the next, as a fraction of the smaller of the two.
float worstChange(const std::vector<float>& advance) {
    float worst = 0.0f;
    for (std::size_t i = 1; i < advance.size(); ++i)
        worst = std::max(worst, std::abs(advance[i] - advance[i - 1]) / std::min(advance[i], advance[i - 1]));
    return worst;
}

TEST_F(SmoothFrames, TheDrawnCarWheelsAndCameraAdvanceEvenlyInEveryFrameAtFiftyKmh) {
    // The long east road, heading north, already rolling at 50 km/h.
    car().transform().setPosition({120.0f, 0.45f, -80.0f});
    car().transform().setRotation(platform::Quat::identity());
    car().getComponent<platform::RigidBody>()->setVelocity({0.0f, 0.0f, 50.0f / 3.6f});
    for (int i = 0; i < 180; ++i) cruise();  // the wheels take up the speed, the camera settles behind
    const float kmh = car().getComponent<game::CarControl>()->speed;
    ASSERT_NEAR(kmh, 50.0f, 2.0f);

    platform::Transform& body = car().transform();
    platform::Transform& wheel = obj("/|||||==Arabalar==|||/Araba/Vaz2107Body/WheelFL").transform();
    platform::Object& cam = obj("/|||||==Arabalar==|||/carfrontcamera");
    ASSERT_TRUE(cam.getComponent<platform::Camera>()->enabled);
    // Each track: how far something moved since the last frame (m, or degrees for the wheel's spin).
    struct Track {
        const char* what;
        std::function<float()> advance;
        std::vector<float> perFrame;
    };
    auto moved = [](std::function<Vec3()> pose) {
        return [pose, last = pose()]() mutable {
            const Vec3 p = pose();
            const float d = platform::length(p - last);
            last = p;
            return d;
        };
    };
    auto turned = [](std::function<platform::Quat()> pose) {
        return [pose, last = pose()]() mutable {
            const platform::Quat q = pose();
            const float d = platform::angleBetween(q, last);
            last = q;
            return d;
        };
    };
    std::vector<Track> tracks{
        {"drawn body, m", moved([&] { return body.drawPosition(); }), {}},
        {"drawn wheel, m", moved([&] { return wheel.drawPosition(); }), {}},
        {"drawn wheel spin, degrees", turned([&] { return wheel.drawRotation(); }), {}},
        {"drawn camera, m", moved([&] { return cam.transform().drawPosition(); }), {}},
        {"game pose of the body, m", moved([&] { return body.position(); }), {}},
    };
    for (int i = 0; i < 60; ++i) {
        cruise();
        for (Track& t : tracks) t.perFrame.push_back(t.advance());
    }
    for (const Track& t : tracks) {
        const auto [lo, hi] = std::minmax_element(t.perFrame.begin(), t.perFrame.end());
        std::printf("[ %s ] advance per frame %.4f..%.4f, worst change %.1f %%\n", t.what, *lo, *hi,
                    100.0f * worstChange(t.perFrame));
    }
    // 50 km/h is 0.23 m a frame; the wheel (0.3 m radius) turns 44 degrees a frame.
    const float least[] = {0.15f, 0.15f, 20.0f, 0.15f};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(tracks[k].what);
        EXPECT_GT(*std::min_element(tracks[k].perFrame.begin(), tracks[k].perFrame.end()), least[k]);
        EXPECT_LT(worstChange(tracks[k].perFrame), 0.2f);
    }
    // The game sees the physics state: the pose behaviours read moves in whole steps, so it stands still in one
    // frame of six (the judder that drawing it would show).
    const auto& game = tracks[4].perFrame;
    EXPECT_EQ(std::count(game.begin(), game.end(), 0.0f), 10);
}

TEST_F(SmoothFrames, TheViewStartsBehindTheCarAndStaysThereWithoutAJumpAsItDrivesOff) {
    auto shown = [&]() -> platform::Object* {
        for (const char* path : {"/|||||==Arabalar==|||/Carbehindcamera", "/|||||==Arabalar==|||/carfrontcamera",
                                 "/|||||==Arabalar==|||/Araba/Cam/CarInsideCamera"})
            if (obj(path).getComponent<platform::Camera>()->enabled) return &obj(path);
        return nullptr;
    };
    m_rt->frame();
    platform::Object* first = shown();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Carbehindcamera");  // the one the controller enables
    Vec3 last = first->transform().drawPosition();
    platform::input().setOverride("Vertical", 1.0f);
    for (int i = 0; i < 150; ++i) {
        m_rt->frame();
        platform::Object* cam = shown();
        ASSERT_NE(cam, nullptr);
        // Looking the way the car faces: from behind it, not at its nose.
        const Vec3 look = cam->transform().drawRotation() * Vec3::forward();
        EXPECT_GT(platform::dot(look, car().transform().forward()), 0.8f) << "frame " << i << ", " << cam->name();
        const Vec3 p = cam->transform().drawPosition();
        EXPECT_LT(platform::length(p - last), 0.5f) << "the view jumps in frame " << i << " to " << cam->name();
        last = p;
    }
    EXPECT_EQ(shown()->name(), "carfrontcamera");  // the view for driving forward took over
}

}  // namespace

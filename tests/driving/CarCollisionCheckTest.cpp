// Walls crack from 30 km/h and break from 50 km/h; only colliders tagged "Walls" count; a cracked wall is not
// cracked again but a broken one is.
#include <gtest/gtest.h>

#include "driving/CarCollisionCheck.hpp"
#include "driving/CarControl.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/driving/WorldTestSupport.hpp"

using game::CarCollisionCheck;

namespace {

// A car body "Araba" (gravity off, so nothing but the wall touches it) 6 m in front of a wall block, and a plain
// block of the same size beside the wall.
const char* const kScene = R"(scene: impact
objects:
  - name: Araba
    transform: { position: [0, 1, -6] }
    components:
      - { type: RigidBody, mass: 1000, useGravity: false }
      - { type: BoxCollider, size: [1.6, 1.2, 4] }
      - { type: CarControl }
      - { type: CarCollisionCheck, lowBroke: lowLook, HardBroke: hardLook }
  - name: Wall
    tag: Walls
    transform: { position: [0, 1, 0] }
    components:
      - { type: Renderer, material: duvar }
      - { type: BoxCollider, size: [4, 2, 0.6] }
  - name: Block
    transform: { position: [10, 1, 0] }
    components:
      - { type: Renderer, material: duvar }
      - { type: BoxCollider, size: [4, 2, 0.6] }
  - { name: brake, components: [{ type: drift }] }
)";

class WallImpact : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        run("impact", kScene);
    }
    CarCollisionCheck& check() { return get<CarCollisionCheck>("/Araba"); }
    platform::Renderer& look(const char* path) { return get<platform::Renderer>(path); }
    void show(const char* path, const char* material) {
        look(path).setSharedMaterial(m_engine->assets().find<platform::Material>(material));
    }
    std::string shown(const char* path) { return look(path).shownMaterial()->name(); }
    /// The car touches `what` at `kmh` as the physics would report it.
    void hit(const char* what, float kmh) {
        get<game::CarControl>("/Araba").speed = kmh;
        platform::Collision c;
        c.otherObject = &obj(what);
        c.otherCollider = obj(what).getComponent<platform::BoxCollider>();
        check().onCollisionBegin(c);
    }
};

TEST_F(WallImpact, TheSpeedAtTheContactPicksTheLook) {
    struct Case {
        const char* before;
        float kmh;
        const char* after;
    };
    const Case cases[] = {
        {"duvar", 29.9f, "duvar"},     // below 30 nothing happens
        {"duvar", 30.0f, "lowLook"},   // exactly 30 cracks
        {"duvar", 49.99f, "lowLook"},  // still cracks just below 50
        {"duvar", 50.0f, "hardLook"},  // exactly 50 breaks
        {"duvar", 120.0f, "hardLook"},
        {"catlakduvar", 45.0f, "catlakduvar"},  // a wall showing the cracked look is left alone
        {"catlakduvar", 50.0f, "hardLook"},     // ... until it is hit hard enough to break
        {"kirikduvar", 35.0f, "lowLook"},       // a broken wall is "cracked" again at crack speed
        {"kirikduvar", 10.0f, "kirikduvar"},
    };
    for (const Case& c : cases) {
        show("/Wall", c.before);
        hit("/Wall", c.kmh);
        EXPECT_EQ(shown("/Wall"), c.after) << c.before << " hit at " << c.kmh << " km/h";
        EXPECT_EQ(check().speed, c.kmh);
    }
}

TEST_F(WallImpact, AnObjectWithoutTheWallsTagNeverChangesButTheSpeedIsRecorded) {
    for (float kmh : {30.0f, 49.0f, 50.0f, 200.0f}) {
        hit("/Block", kmh);
        EXPECT_EQ(shown("/Block"), "duvar") << kmh;
        EXPECT_EQ(check().speed, kmh);
    }
}

// The contact itself, through the physics: the speed the controller published before the impact decides.
TEST_F(WallImpact, DrivingIntoTheWallCracksOrBreaksIt) {
    struct Case {
        float kmh;
        const char* after;
    };
    for (const Case& c : {Case{40.0f, "lowLook"}, Case{60.0f, "hardLook"}, Case{20.0f, "duvar"}}) {
        run("impact", kScene);
        get<platform::RigidBody>("/Araba").setVelocity({0, 0, c.kmh / 3.6f});
        seconds(1.5);
        EXPECT_EQ(shown("/Wall"), c.after) << c.kmh << " km/h";
        EXPECT_NEAR(check().speed, c.kmh, 0.5f);
        EXPECT_EQ(shown("/Block"), "duvar");
    }
}

}  // namespace

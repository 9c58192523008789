// Trigger zones: a ramp pays 25 coins for every collider that leaves it, the teleporter puts its marker and
// object at the destination, the block zone moves its block in and, only while it is still there, out.
#include <gtest/gtest.h>

#include "driving/objeoynattirma.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/store/Store.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "tests/driving/WorldTestSupport.hpp"

using game::PlayerPrefsManager;
using platform::Vec3;

namespace {

class Zones : public worldtest::WorldTest {
protected:
    void TearDown() override {
        PlayerPrefsManager::money = 0;
        WorldTest::TearDown();
    }
    /// Sends the body at `path` along +x at 10 m/s (no gravity in these scenes).
    void launch(const char* path) { get<platform::RigidBody>(path).setVelocity({10, 0, 0}); }
    Vec3 position(const char* path) { return obj(path).transform().position(); }
};

// A zone at the origin; bodies start 5 m to its -x side.
const char* const kRamp = R"(scene: ramp
objects:
  - name: RampZone
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: RampFlyCoin }
  - name: TwoColliders
    transform: { position: [-5, 0, 0] }
    components:
      - { type: RigidBody, useGravity: false }
      - { type: BoxCollider, size: [0.5, 0.5, 0.5], center: [0, 0, -0.3] }
      - { type: BoxCollider, size: [0.5, 0.5, 0.5], center: [0, 0, 0.3] }
  - name: OneCollider
    transform: { position: [-5, 0, 4] }
    components:
      - { type: RigidBody, useGravity: false }
      - { type: SphereCollider, radius: 0.3 }
)";

TEST_F(Zones, EachColliderLeavingTheRampZonePaysTwentyFiveStoredAtOnce) {
    run("ramp", kRamp);
    PlayerPrefsManager::money = 100;
    launch("/TwoColliders");
    seconds(0.5);  // inside the zone: nothing paid for entering
    ASSERT_NEAR(position("/TwoColliders").x, 0.0f, 0.5f);
    EXPECT_EQ(PlayerPrefsManager::money, 100);
    seconds(0.5);
    EXPECT_EQ(PlayerPrefsManager::money, 150);
    EXPECT_EQ(platform::store().getInt("Money", -1), 150);
    // A second pass pays again; the zone does not check what leaves it.
    obj("/TwoColliders").transform().setPosition({-5, 0, 0});
    seconds(1.0);
    EXPECT_EQ(PlayerPrefsManager::money, 200);
}

TEST_F(Zones, AOneColliderBodyLeavingTheRampZonePaysTwentyFive) {
    run("ramp", kRamp);
    obj("/OneCollider").transform().setPosition({-5, 0, 0});
    obj("/TwoColliders").setActive(false);
    launch("/OneCollider");
    seconds(1.0);
    EXPECT_EQ(PlayerPrefsManager::money, 25);
}

TEST_F(Zones, EnteringTheTeleporterPutsTheMarkerAndTheObjectAtTheDestination) {
    run("teleport", R"(scene: teleport
objects:
  - name: Gate
    transform: { position: [0, 0, 0] }
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: reteleporter, isinlanmanoktasi: /Marker, isinlanan: /Car, isinlanma: [50, 3, -20] }
  - { name: Marker, transform: { position: [7, 7, 7] } }
  - name: Car
    transform: { position: [-5, 0, 0] }
    components:
      - { type: RigidBody, useGravity: false }
      - { type: SphereCollider, radius: 0.3 }
)");
    launch("/Car");
    seconds(0.3);
    EXPECT_EQ(position("/Marker"), Vec3(7, 7, 7));  // not yet in the zone
    for (int i = 0; i < 30 && position("/Marker") == Vec3(7, 7, 7); ++i) frames(1);
    EXPECT_EQ(position("/Marker"), Vec3(50, 3, -20));
    const Vec3 car = position("/Car");  // at the destination, or one step past it at its own speed
    EXPECT_GE(car.x, 50.0f);
    EXPECT_LE(car.x, 50.25f);
    EXPECT_NEAR(car.y, 3.0f, 1e-3f);
    EXPECT_NEAR(car.z, -20.0f, 1e-3f);
    EXPECT_NEAR(get<platform::RigidBody>("/Car").velocity().x, 10.0f, 1e-3f);
}

// The block zone's block, at a fixed world position far from the zone.
const char* const kBlockZone = R"(scene: blockzone
objects:
  - name: Zone
    components:
      - { type: BoxCollider, isTrigger: true, size: [2, 2, 2] }
      - { type: objeoynattirma, kup: /Kup }
  - { name: Kup, transform: { position: [0, 10, 0] } }
  - name: Ball
    transform: { position: [-5, 0, 0] }
    components:
      - { type: RigidBody, useGravity: false }
      - { type: SphereCollider, radius: 0.3 }
)";

TEST_F(Zones, TheBlockMovesInOnEnterAndOutOnLeave) {
    run("blockzone", kBlockZone);
    launch("/Ball");
    seconds(0.5);
    EXPECT_EQ(position("/Kup"), game::objeoynattirma::kIn);
    seconds(0.5);
    EXPECT_EQ(position("/Kup"), game::objeoynattirma::kOut);
}

TEST_F(Zones, ABlockMovedAwayWhileInsideStaysWhereItIsOnLeave) {
    run("blockzone", kBlockZone);
    launch("/Ball");
    seconds(0.5);
    ASSERT_EQ(position("/Kup"), game::objeoynattirma::kIn);
    const Vec3 nudged = game::objeoynattirma::kIn + Vec3(0, 0, 0.001f);  // moved by something else
    obj("/Kup").transform().setPosition(nudged);
    seconds(0.5);
    EXPECT_EQ(position("/Kup"), nudged);
}

}  // namespace

// The practice behaviours: four random numbers and half their sum logged at the first run, a score of 10 on
// Space; a block that moves 4 s after each contact begins or ends, every wait on its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "driving/deneme.hpp"
#include "driving/kodenemeone.hpp"
#include "platform/ui/Input.hpp"
#include "tests/driving/WorldTestSupport.hpp"

using game::deneme;
using platform::Vec3;

namespace {

class Practice : public worldtest::WorldTest {
protected:
    void TearDown() override {
        platform::input().reset();
        WorldTest::TearDown();
    }
};

TEST_F(Practice, KodenemeoneLogsHalfTheSumOfFourDrawsAndTheSpaceScore) {
    run("practice", R"(scene: practice
objects:
  - { name: Practice, components: [{ type: kodenemeone }] }
)");
    frames(1);
    auto& k = get<game::kodenemeone>("/Practice");
    for (float d : {k.deneme1, k.deneme2, k.deneme3, k.deneme4}) {
        EXPECT_GE(d, 0.0f);
        EXPECT_LE(d, 100.0f);
    }
    EXPECT_FALSE(k.deneme1 == k.deneme2 && k.deneme2 == k.deneme3);  // four draws, not one
    EXPECT_FLOAT_EQ(k.toplam, (k.deneme1 + k.deneme2 + k.deneme3 + k.deneme4) * 0.5f);
    bool found = false;
    for (const auto& l : platform::log().lines())
        if (l.category == "game" && std::strtof(l.text.c_str(), nullptr) == k.toplam) found = true;
    EXPECT_TRUE(found) << "no log line reads back as " << k.toplam;

    EXPECT_EQ(k.puan, 0);
    ui().queue([] { platform::input().keyDown(platform::Key::Space); });
    frames(1);
    EXPECT_EQ(k.puan, 10);
    EXPECT_EQ(logged("10"), 1);
    frames(2);  // held, not pressed again
    EXPECT_EQ(logged("10"), 1);
}

TEST_F(Practice, DenemeMovesFourSecondsAfterEachContactAndWaitsDoNotCancel) {
    run("block", R"(scene: block
objects:
  - { name: Block, components: [{ type: deneme }] }
)");
    frames(1);
    auto& d = get<deneme>("/Block");
    auto at = [&] { return obj("/Block").transform().position(); };
    const platform::Collision contact;
    d.onCollisionBegin(contact);  // t = 0
    seconds(1.0);
    d.onCollisionEnd(contact);  // t = 1
    seconds(1.0);
    d.onCollisionBegin(contact);  // t = 2
    seconds(1.9);
    EXPECT_EQ(at(), Vec3());  // t = 3.9: nothing yet
    seconds(0.2);
    EXPECT_EQ(at(), deneme::kBegin);  // t = 4.1: the first wait ran out
    seconds(1.0);
    EXPECT_EQ(at(), deneme::kEnd);  // t = 5.1: the end's wait
    seconds(1.0);
    EXPECT_EQ(at(), deneme::kBegin);  // t = 6.1: the second begin's wait
}

}  // namespace

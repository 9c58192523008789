/*
 * Measures a wheel's sideways slip each physics step and, when it is high enough and the wait is
 * over, plays a sound and pays coins. The wait is a countdown in soundWait, refilled by each skid;
 * the reward depends on the chosen drive mode.
 */
#include "driving/skidsound.hpp"

#include <cmath>

#include "driving/CoinPopup.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "progress/Coins.hpp"
#include "progress/DriftSelect.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void skidsound::onStart() {
    skiddata = object().getComponent<platform::AudioSource>();
    present(skiddata, "skidsound's audio source (on its own object)");
}

void skidsound::onPhysicsStep() {
    const platform::WheelCollider* wheel = object().getComponent<platform::WheelCollider>();
    platform::WheelHit hit;
    // The order matters: the wheel is checked before it is asked, and hit is read only after
    // getGroundHit has returned true.
    currentFriction = present(wheel, "skidsound's wheel collider (on its own object)") && wheel->getGroundHit(hit)
                          ? std::abs(hit.sidewaysSlip)
                          : 0.0f;
    if (currentFriction >= skidAt && soundWait <= 0.0f) {
        if (skiddata) skiddata->play();
        // With 0.02 s steps and a rate of 8 the wait falls by 0.16 a step, this one included, so a
        // lasting skid pays again seven steps later.
        soundWait = 1.0f;
        const float mode = DriftSelect::drifting;
        const int reward = mode == 2.0f || mode == 3.0f ? kNormalReward : mode == 1.0f ? kDriftReward : 0;
        if (reward != 0) {  // no mode chosen: no reward and no store
            PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, reward);
            PlayerPrefsManager::UpdateCoins();
            CoinPopup::paid(reward);
        }
    }
    // Runs without a skid too, so after a pause the next skid sounds at once.
    soundWait -= platform::time().deltaTime * soundEmition;
}

void skidsound::describe(platform::Describer<skidsound>& d) {
    d.field("skidAt", &skidsound::skidAt).field("soundEmition", &skidsound::soundEmition);
    d.field("soundWait", &skidsound::soundWait).field("currentFriction", &skidsound::currentFriction);
    d.field("skiddata", &skidsound::skiddata);
}

}  // namespace game

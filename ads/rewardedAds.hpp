#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.hpp"

namespace platform {
class Button;
namespace ads {
class RewardedAd;
}
}  // namespace platform

namespace game {

/// The rewarded video: requested when the object first runs and again after every video; the watch button
/// becomes interactable once an ad is loaded; a video watched to the reward pays 2000 coins.
/// The network's events arrive on the main thread (in a frame's input phase); only the current ad's count.
/// A reward earned but not yet paid when the object goes (its scene is left under the end card) is paid then.
class rewardedAds final : public platform::Behaviour {
public:
    static constexpr int kRewardCoins = 2000;

    platform::Button* watchAd =
        nullptr;  ///< The watch button; its interactable state before the first ad is the scene's.

    rewardedAds();
    ~rewardedAds() override;

    void onStart() override;
    void onFrame() override;

    /// Button-bindable: shows the loaded video; does nothing while none is loaded.
    void ShowRewardedAd();
    /// A new ad object for the rewarded unit, loaded with a request ("npa" = "1" without a stored "Consent").
    void RequestRewardedAd();

    void HandleRewardAdLoaded() {}
    void HandleRewardAdFailedToLoad(const std::string& error);
    void HandleRewardAdOpening() {}
    void HandleRewardAdFailedToShow(const std::string& /*error*/) {}
    void HandleUserEarnedReward();
    void HandleRewardAdClosed();

    static void describe(platform::Describer<rewardedAds>& d);

private:
    std::unique_ptr<platform::ads::RewardedAd> m_rewardAd;  ///< The current ad object.
    /// The ad object replaced last; kept to the next frame because its own event handler may be what replaced it.
    std::unique_ptr<platform::ads::RewardedAd> m_retiredAd;
    std::string m_rewardId;  ///< The rewarded ad unit identifier (ad settings).
};

}  // namespace game

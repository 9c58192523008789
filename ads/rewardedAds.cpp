/*
 * Keeps one rewarded ad in flight: onStart requests it, onFrame enables the watch button once it
 * is loaded, and ShowRewardedAd plays it. The ad's events come back through handlers bound in
 * RequestRewardedAd; the reward event adds coins, and the closed event requests the next ad, which
 * starts the cycle again. Coins live in PlayerPrefsManager, not here.
 */
#include "ads/rewardedAds.hpp"

#include "platform/ads/AdSettings.hpp"
#include "platform/ads/Ads.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Coins.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

rewardedAds::rewardedAds() = default;
rewardedAds::~rewardedAds() {
    // The reward is paid when the player closes the end card; leaving the scene before that still pays it.
    const platform::ads::Network& n = platform::ads::network();
    // Pays only if the video on show is this object's own ad and has reached its end; a video left
    // halfway pays nothing.
    if (m_rewardAd && n.adOnShow() == m_rewardAd.get() && n.videoEnded()) HandleUserEarnedReward();
}

void rewardedAds::onStart() { RequestRewardedAd(); }

void rewardedAds::onFrame() {
    // By now the handler that replaced this ad has returned, so destroying the ad no longer
    // destroys a running callback.
    m_retiredAd.reset();
    // The button is only ever switched on here, so ShowRewardedAd checks isLoaded again for
    // itself.
    if (m_rewardAd && m_rewardAd->isLoaded() && present(watchAd, "rewardedAds.watchAd")) watchAd->interactable = true;
}

void rewardedAds::ShowRewardedAd() {
    if (m_rewardAd && m_rewardAd->isLoaded()) m_rewardAd->show();
}

void rewardedAds::RequestRewardedAd() {
    using platform::ads::RewardedAd;
    m_rewardId = platform::ads::adSettings().rewardedUnitId;
    // Must come before the new ad is assigned: assigning over m_rewardAd would destroy the old ad
    // at once, possibly inside its own onClosed.
    m_retiredAd = std::move(m_rewardAd);
    m_rewardAd = std::make_unique<RewardedAd>(m_rewardId);
    RewardedAd* ad = m_rewardAd.get();
    // Each handler acts only while its ad is the current one.
    auto current = [this, ad] { return m_rewardAd.get() == ad; };
    // All handlers are bound before load, so an event raised during that call already finds them.
    ad->onLoaded = [this, current] {
        if (current()) HandleRewardAdLoaded();
    };
    ad->onFailedToLoad = [this, current](const std::string& e) {
        if (current()) HandleRewardAdFailedToLoad(e);
    };
    ad->onOpening = [this, current] {
        if (current()) HandleRewardAdOpening();
    };
    ad->onFailedToShow = [this, current](const std::string& e) {
        if (current()) HandleRewardAdFailedToShow(e);
    };
    ad->onUserEarnedReward = [this, current] {
        if (current()) HandleUserEarnedReward();
    };
    ad->onClosed = [this, current] {
        if (current()) HandleRewardAdClosed();
    };

    platform::ads::AdRequest request;
    if (!platform::store().hasKey("Consent")) request.extras["npa"] = "1";  // non-personalised ads
    ad->load(request);
}

void rewardedAds::HandleRewardAdFailedToLoad(const std::string& error) {
    platform::logLine("game", "Ad failed to load" + error);
}

void rewardedAds::HandleUserEarnedReward() {
    // The total changes before UpdateCoins is called, and goes through coinsPlus rather than a
    // plain addition.
    PlayerPrefsManager::money = coinsPlus(PlayerPrefsManager::money, kRewardCoins);
    PlayerPrefsManager::UpdateCoins();
}

void rewardedAds::HandleRewardAdClosed() { RequestRewardedAd(); }

void rewardedAds::describe(platform::Describer<rewardedAds>& d) {
    d.field("watchAd", &rewardedAds::watchAd).op("ShowRewardedAd", &rewardedAds::ShowRewardedAd);
    d.taken("rewardId", &rewardedAds::m_rewardId);
    // The ad object itself, as scripts can see it: whether there is one and whether it holds a loaded video.
    d.taken("rewardAd", [](const rewardedAds& r) -> platform::FieldValue {
        return std::string(!r.m_rewardAd ? "none" : r.m_rewardAd->isLoaded() ? "loaded" : "not loaded");
    });
}

}  // namespace game

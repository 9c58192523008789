/*
 * Simulates rewarded videos and a banner against game time. load() only records the request and
 * the time its answer is due; tick(), run from AdsSystem::input, later turns that into onLoaded or
 * onFailedToLoad. show() makes one ad the showing one and captures the input, tick() marks when
 * its video has ended, and close() releases the input and pays out. Ads and the network share this
 * state through plain pointers, so each ad registers when built and leaves when destroyed.
 */
#include "platform/ads/Ads.hpp"

#include <algorithm>

#include "platform/ui/Input.hpp"

namespace platform::ads {

namespace {
double now() {
    const Engine* e = Engine::current();
    return e ? e->time().time : 0.0;
}
}  // namespace

RewardedAd::RewardedAd(std::string unitId) : m_unitId(std::move(unitId)) { network().m_ads.push_back(this); }

RewardedAd::~RewardedAd() {
    Network& n = network();
    // m_ads does not own the ads; tick() and close() check a pointer against it before using the
    // ad, so a destroyed ad must not stay listed.
    std::erase(n.m_ads, this);
    if (n.m_showing == this) n.setShowing(nullptr);  // the video ends with its owner
}

void RewardedAd::load(const AdRequest& request) {
    network().m_requests.push_back({m_unitId, request.extras});
    m_loaded = false;
    m_loading = true;
    // The delay is fixed here, but fill or failure is read when the answer falls due. A load at
    // 2.0 s with a 0.5 s delay answers in the first tick at 2.5 s or later.
    m_answerAt = now() + network().loadDelaySeconds;
}

void RewardedAd::show() {
    Network& n = network();
    if (!m_loaded || n.m_showing) {
        if (onFailedToShow) onFailedToShow(m_loaded ? "another video is on show" : "no ad is loaded");
        return;
    }
    m_loaded = false;  // a video is shown once
    n.setShowing(this);
    // The length is copied, so changing videoSeconds during a video affects only later ones.
    n.m_videoLength = n.videoSeconds;
    n.m_videoEndsAt = now() + n.videoSeconds;
    if (onOpening) onOpening();
}

void Network::answerNextLoads(bool fill, std::string error) {
    m_fill = fill;
    m_error = std::move(error);
}

double Network::remainingSeconds() const { return m_showing && !m_ended ? std::max(0.0, m_videoEndsAt - now()) : 0.0; }

void Network::setShowing(RewardedAd* ad) {
    m_showing = ad;
    m_ended = false;
    input().setCaptured(ad != nullptr);
}

void Network::watchToEnd() {
    if (!m_showing) return;
    m_ended = true;
    close();
}

void Network::close() {
    RewardedAd* ad = m_showing;
    if (!ad) return;
    // Read before setShowing() clears m_ended. The ad is released before its handlers run, so a
    // handler can show another video at once.
    const bool earned = m_ended;
    setShowing(nullptr);
    if (earned && ad->onUserEarnedReward) ad->onUserEarnedReward();
    // The reward handler may have destroyed the ad object; the closed handler may replace it.
    if (std::find(m_ads.begin(), m_ads.end(), ad) != m_ads.end() && ad->onClosed) ad->onClosed();
}

void Network::configure(const NetworkBehaviour& b) {
    m_configured = b;
    m_fill = b.fill;
    m_error = b.loadError;
    loadDelaySeconds = b.loadDelaySeconds;
    videoSeconds = b.videoSeconds;
    bannerReadyAfterSeconds = b.bannerReadyAfterSeconds;
}

void Network::bannerInitialize(const std::string& gameId, bool testMode) {
    m_bannerInitialized = true;
    m_bannerInitAt = now();
    m_bannerGameId = gameId;
    m_bannerTestMode = testMode;
}

bool Network::bannerPlacementReady(const std::string& placement) const {
    // The small tolerance keeps rounding in the subtraction from delaying readiness by a frame.
    return m_bannerInitialized && !placement.empty() && now() - m_bannerInitAt + 1e-9 >= bannerReadyAfterSeconds;
}

void Network::bannerShow(const std::string& placement) {
    if (bannerPlacementReady(placement)) m_bannerShown = true;
}

void Network::tick(double t) {
    // Copy: a handler may create or destroy ad objects.
    const std::vector<RewardedAd*> ads = m_ads;
    for (RewardedAd* ad : ads) {
        // The pointer may belong to an ad destroyed by an earlier handler in this loop; it is only
        // compared here, not followed.
        if (std::find(m_ads.begin(), m_ads.end(), ad) == m_ads.end()) continue;
        if (!ad->m_loading || ad->m_answerAt > t + 1e-9) continue;
        // Cleared before the handler runs, so a handler that calls load() again starts a new wait
        // that is kept.
        ad->m_loading = false;
        if (m_fill) {
            ad->m_loaded = true;
            if (ad->onLoaded) ad->onLoaded();
        } else if (ad->onFailedToLoad) {
            ad->onFailedToLoad(m_error);
        }
    }
    if (m_showing && !m_ended && t + 1e-9 >= m_videoEndsAt) m_ended = true;  // the end card waits for the player
}

void Network::reset() {
    const std::vector<RewardedAd*> keep = m_ads;  // ad objects still alive stay registered
    // Saved because the assignment below overwrites m_configured too.
    const NetworkBehaviour configured = m_configured;
    *this = Network{};
    m_ads = keep;
    input().setCaptured(false);
    configure(configured);
}

Network& network() {
    static Network instance;
    return instance;
}

void AdsSystem::input(Scene&) { network().tick(now()); }

}  // namespace platform::ads

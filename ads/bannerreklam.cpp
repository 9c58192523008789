/*
 * Starts the banner SDK, then polls from a routine until the placement is ready and shows its
 * banner once. Initialisation comes first because the routine already queries the SDK inside
 * startRoutine.
 */
#include "ads/bannerreklam.hpp"

#include "platform/ads/Ads.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void bannerreklam::onStart() {
    platform::ads::Network& sdk = platform::ads::network();
    sdk.bannerInitialize(gameId, m_testMode);
    startRoutine(ShowBannerWhenReady());  // its first check runs now
    sdk.bannerSetPositionTopCenter();
}

// The loop ends only on readiness, so a banner can appear up to about kPollSeconds late.
platform::Routine bannerreklam::ShowBannerWhenReady() {
    platform::ads::Network& sdk = platform::ads::network();
    while (!sdk.bannerPlacementReady(placementId)) co_await platform::waitSeconds(kPollSeconds);
    sdk.bannerShow(placementId);
}

void bannerreklam::describe(platform::Describer<bannerreklam>& d) {
    d.field("gameId", &bannerreklam::gameId).field("placementId", &bannerreklam::placementId);
    d.taken("testMode", &bannerreklam::m_testMode);
}

}  // namespace game

/*
 * Adds the advertising behaviours to the shared registry, each under a string equal to its class
 * name.
 */
#include "ads/registerAds.hpp"

#include "ads/AdOverlay.hpp"
#include "ads/bannerreklam.hpp"
#include "ads/rewardedAds.hpp"
#include "platform/core/Registry.hpp"

namespace game {

void registerAds() {
    platform::Registry& r = platform::Registry::instance();
    r.add<rewardedAds>("rewardedAds");
    r.add<bannerreklam>("bannerreklam");
    r.add<AdOverlay>("AdOverlay");
    r.add<AdBanner>("AdBanner");
}

}  // namespace game

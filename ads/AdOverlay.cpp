/*
 * Turns the ad network's state into widgets, for the rewarded video and for the banner. Both
 * behaviours keep no copy of that state: they poll the network every frame and set their widgets
 * from what it says. Input goes the other way, from the close button or Escape to the network's
 * close call, followed by a refresh in the same call. Any widget pointer may be null, and the part
 * that needs it is then skipped.
 */
#include "ads/AdOverlay.hpp"

#include <cmath>
#include <string>

#include "ads/rewardedAds.hpp"
#include "platform/ads/Ads.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

void AdOverlay::onCreate() {
    // Taken before the first refresh, because refresh overwrites this width and later values are
    // only a share of the bar.
    if (progress) m_fullWidth = progress->width;
    refresh();
}

void AdOverlay::onFrame() {
    platform::Input& in = platform::input();
    if (platform::ads::network().videoOnShow() && in.keyPressedThisFrame(platform::Key::Escape, true)) {
        in.consumePress(platform::Key::Escape);  // the game does not see this press once the input is its own
        onClickClose();
    }
    refresh();
}

void AdOverlay::onClickClose() {
    platform::ads::network().close();
    refresh();
}

void AdOverlay::refresh() {
    const platform::ads::Network& n = platform::ads::network();
    const bool onShow = n.videoOnShow();
    // Compared first, so that setActive is called only on a change.
    if (overlay && overlay->activeSelf() != onShow) overlay->setActive(onShow);
    if (!onShow) return;
    const bool ended = n.videoEnded();
    if (status) {
        // Rounds up, so 3.2 s left reads 4; the small subtraction keeps 3.0000001 from also
        // reading 4.
        const int seconds = static_cast<int>(std::ceil(n.remainingSeconds() - 1e-6));
        status->text = ended ? platform::tr("ad.earned", {{"coins", std::to_string(rewardedAds::kRewardCoins)}})
                             : platform::tr("ad.rewardIn", {{"seconds", std::to_string(seconds)}});
    }
    if (progress) {
        const double length = n.videoLength();
        // With 30 s of video and 12 s left the share is 0.6. A length of zero or less gives a full
        // bar instead of a division by zero.
        const double share = ended || length <= 0 ? 1.0 : 1.0 - n.remainingSeconds() / length;
        progress->width = m_fullWidth * static_cast<float>(share);
    }
    if (closeButton) closeButton->text = platform::tr(ended ? "common.close" : "ad.closeNoReward");
}

void AdOverlay::describe(platform::Describer<AdOverlay>& d) {
    d.field("overlay", &AdOverlay::overlay).field("status", &AdOverlay::status);
    d.field("progress", &AdOverlay::progress).field("closeButton", &AdOverlay::closeButton);
    d.op("onClickClose", &AdOverlay::onClickClose);
}

// Sets the strip's state at creation instead of waiting for the first frame.
void AdBanner::onCreate() { onFrame(); }

void AdBanner::onFrame() {
    const platform::ads::Network& n = platform::ads::network();
    if (!strip) return;
    platform::Object& o = strip->object();
    const bool shown = n.bannerShown();
    if (o.activeSelf() != shown) o.setActive(shown);
    if (!shown) return;
    if (n.bannerTopCenter()) {
        strip->anchor = "top";
        strip->x = 0;
        strip->y = 0;
    }
    if (testBadge && testBadge->activeSelf() != n.bannerTestMode()) testBadge->setActive(n.bannerTestMode());
}

void AdBanner::describe(platform::Describer<AdBanner>& d) {
    d.field("strip", &AdBanner::strip).field("testBadge", &AdBanner::testBadge);
}

}  // namespace game

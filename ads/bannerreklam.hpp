#pragma once

#include <string>

#include "platform/ads/AdSettings.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// The banner: when the object first runs, initialises the banner SDK, shows the placement's banner at the
/// top centre as soon as it is ready (polling every 0.5 s, without limit, while the object lives).
class bannerreklam final : public platform::Behaviour {
public:
    static constexpr double kPollSeconds = 0.5;  ///< Wait between two readiness checks, s.

    std::string gameId = platform::ads::adSettings().bannerGameId;  ///< Banner SDK game identifier (ad settings).
    std::string placementId = "banner";                             ///< The banner placement.

    void onStart() override;
    /// Shows the banner once the placement is ready.
    platform::Routine ShowBannerWhenReady();
    static void describe(platform::Describer<bannerreklam>& d);

private:
    bool m_testMode = true;  ///< The SDK serves test banners.
};

}  // namespace game

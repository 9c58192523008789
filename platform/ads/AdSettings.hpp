#pragma once

#include <string>

/// The game's advertising account settings and how the stand-in network behaves, read from one settings file
/// (scenes/ads.yaml) at start-up:
///
///     rewardedUnitId: "ca-app-pub-<publisher digits>/<unit digits>"   # the rewarded ad unit identifier
///     bannerGameId: "<digits>"                                        # the banner SDK's game identifier
///     fill: true                   # loads deliver a video; false: they fail with loadError
///     loadError: "No fill"         # optional
///     loadDelaySeconds: 0.5        # optional, s, >= 0
///     videoSeconds: 5              # optional, s, >= 0
///     bannerReadyAfterSeconds: 1   # optional, s, >= 0
namespace platform::ads {

/// The account identifiers the game's ad behaviours ask the SDKs for.
struct AdSettings {
    std::string rewardedUnitId;  ///< Rewarded ad unit identifier, "ca-app-pub-DIGITS/DIGITS".
    std::string bannerGameId;    ///< Banner SDK game identifier, a numeric string.
};

/// The settings of the running game (empty identifiers until loadAdSettings succeeded).
const AdSettings& adSettings();

/// Reads `file`; when the whole file is good, makes it the settings and configures network() with its
/// behaviour (also for every later Network::reset()). Returns an error message naming the file, line and
/// column, or empty; on an error nothing changes.
std::string loadAdSettings(const std::string& file);

}  // namespace platform::ads

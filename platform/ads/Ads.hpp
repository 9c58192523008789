#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"

/// Stand-ins for the rewarded-video SDK and the banner SDK, behind the operations the game calls, so that a
/// real SDK could replace them. How the "network" answers (fill or fail, delays, video length) comes from
/// settings, which scripts and tests change. Every event is delivered on the main thread, in the input phase
/// of a frame (AdsSystem).
namespace platform::ads {

/// An ad request with optional key/value extras ("npa" = "1" for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

/// A rewarded video ad object for one ad unit, as the SDK hands it out. Handlers are set before load().
class RewardedAd {
public:
    explicit RewardedAd(std::string unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onClosed;

    void load(const AdRequest& request);
    bool isLoaded() const { return m_loaded; }
    /// Shows the loaded video full screen; a call without a loaded ad raises onFailedToShow.
    void show();
    const std::string& unitId() const { return m_unitId; }

private:
    friend class Network;
    std::string m_unitId;
    bool m_loaded = false;
    bool m_loading = false;
    double m_answerAt = 0.0;  ///< Game time, s, at which the pending load answers.
};

/// How the stand-in network answers, as the ad settings file (AdSettings.hpp) gives it.
struct NetworkBehaviour {
    bool fill = true;                      ///< Loads deliver a video (true) or fail with loadError (false).
    std::string loadError;                 ///< Error text of a failed load.
    double loadDelaySeconds = 0.5;         ///< Time from load() to the loaded/failed event, s, >= 0.
    double videoSeconds = 5.0;             ///< Length of a video, s, >= 0.
    double bannerReadyAfterSeconds = 1.0;  ///< Time from banner initialisation to the placement being ready, s, >= 0.
};

/// How the stand-in network behaves, and what it was asked: one per run of the game.
class Network {
public:
    struct Request {
        std::string unitId;
        std::map<std::string, std::string> extras;
    };

    double loadDelaySeconds = 0.5;         ///< Time from load() to the loaded/failed event, s.
    double videoSeconds = 5.0;             ///< Length of a video, s.
    double bannerReadyAfterSeconds = 1.0;  ///< Time from banner initialisation to the placement being ready, s.

    /// How the next loads answer: fill (a video is available) or fail with `error`.
    void answerNextLoads(bool fill, std::string error);
    const std::vector<Request>& requests() const { return m_requests; }

    /// A video is on show, playing or at its end card; while it is, it holds every pointer and key
    /// (Input::captured()), as a real SDK's full-screen ad does.
    bool videoOnShow() const { return m_showing != nullptr; }
    /// The video on show has played to its end: the reward is earned and is paid when the player closes it.
    bool videoEnded() const { return m_showing != nullptr && m_ended; }
    /// Seconds of the video on show still to play (0 at its end card), and its whole length.
    double remainingSeconds() const;
    double videoLength() const { return m_showing ? m_videoLength : 0.0; }
    /// The ad object whose video is on show, if any.
    const RewardedAd* adOnShow() const { return m_showing; }
    /// The player watches to the end and closes the end card: reward, then closed.
    void watchToEnd();
    /// The player closes the video: before its end closed only (the reward is forfeited); at its end card
    /// reward, then closed.
    void close();

    /// Behaves as `b` from now on, and again after every reset().
    void configure(const NetworkBehaviour& b);

    // Banner SDK.
    void bannerInitialize(const std::string& gameId, bool testMode);
    bool bannerPlacementReady(const std::string& placement) const;
    void bannerShow(const std::string& placement);
    void bannerSetPositionTopCenter() { m_bannerTopCenter = true; }
    bool bannerShown() const { return m_bannerShown; }
    const std::string& bannerGameId() const { return m_bannerGameId; }
    bool bannerTestMode() const { return m_bannerTestMode; }
    bool bannerTopCenter() const { return m_bannerTopCenter; }

    /// Delivers due events (loads answering); a video reaching its end shows its end card.
    void tick(double now);
    /// Back to a fresh run (behaviour as last configured, else the defaults; nothing requested).
    void reset();

private:
    friend class RewardedAd;
    std::vector<RewardedAd*> m_ads;
    std::vector<Request> m_requests;
    bool m_fill = true;
    std::string m_error;
    /// Shows `ad` (null: none) and lets it hold the input meanwhile.
    void setShowing(RewardedAd* ad);
    RewardedAd* m_showing = nullptr;
    bool m_ended = false;  ///< The video on show reached its end: the reward is earned.
    double m_videoEndsAt = 0.0;
    double m_videoLength = 0.0;
    bool m_bannerInitialized = false;
    double m_bannerInitAt = 0.0;
    bool m_bannerShown = false;
    bool m_bannerTopCenter = false;
    bool m_bannerTestMode = false;
    std::string m_bannerGameId;
    NetworkBehaviour m_configured;
};

/// The network of the running game.
Network& network();

/// Ticks the network in the input phase of every frame.
class AdsSystem final : public System {
public:
    void input(Scene&) override;
};

}  // namespace platform::ads

#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform {
class Button;
class Label;
class Panel;
}  // namespace platform

namespace game {

/// The rewarded video on screen, as an ad SDK shows it: while the network has a video on show, a full-screen
/// overlay over every other widget, so that it takes every pointer (the network holds every key meanwhile and
/// no scene change can be asked for under it). It counts down to the reward with a progress bar; its close
/// button forfeits the reward before the end, and after the end ("Reward earned") closes and pays. Escape is
/// the close button. Lives on an always active object; the overlay itself starts hidden.
class AdOverlay final : public platform::Behaviour {
public:
    platform::Object* overlay = nullptr;      ///< The overlay's root, shown exactly while a video is on show.
    platform::Label* status = nullptr;        ///< "Reward in 4 s", then "Reward earned: +2000 coins".
    platform::Panel* progress = nullptr;      ///< The bar's fill: its width follows the share played.
    platform::Button* closeButton = nullptr;  ///< "Close (no reward)" while playing, "Close" at the end.

    void onCreate() override;
    void onFrame() override;
    /// Button-bindable: the player closes the video.
    void onClickClose();

    static void describe(platform::Describer<AdOverlay>& d);

private:
    void refresh();
    float m_fullWidth = 0.0f;  ///< The fill's width as the scene sets it: the whole bar, reference px.
};

/// The banner as its SDK places it: the strip (a made-up ad) shows once the banner SDK shows its banner, at the
/// position the game set (top centre), with a "Test ad" badge while the SDK serves test banners.
class AdBanner final : public platform::Behaviour {
public:
    platform::Panel* strip = nullptr;       ///< The banner's strip; hidden until a banner is on show.
    platform::Object* testBadge = nullptr;  ///< Shown while the banner SDK is in test mode.

    void onCreate() override;
    void onFrame() override;

    static void describe(platform::Describer<AdBanner>& d);
};

}  // namespace game

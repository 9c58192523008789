#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {
class Label;
}

namespace game {

/// The driving screen's reward pop-up: a payment of a skid or a ramp shows "+N" (the coins paid) by the coin
/// display; it holds while payments keep coming, adding them up (a slide pays every few steps), then rises and
/// fades. Needs: one or more child objects with a Label each (the pop-ups, used in turn, so that a new one can
/// start while the last one still fades; a label's scene position is where its pop-up starts). Without an
/// active CoinPopup in the scene a payment shows nothing.
class CoinPopup final : public platform::Behaviour {
public:
    float holdSeconds = 0.35f;  ///< How long a pop-up stays put after the last payment it shows, s, >= 0.
    float riseSeconds = 0.9f;   ///< Then how long it rises and fades, s, > 0.
    float risePixels = 60.0f;   ///< How far it rises, reference px (up).

    ~CoinPopup() override;

    /// Shows "+coins" on the running scene's pop-up, if there is one; coins <= 0 show nothing.
    static void paid(int coins);

    void onStart() override;
    void onFrame() override;
    static void describe(platform::Describer<CoinPopup>& d);

private:
    struct Popup {
        platform::Label* label = nullptr;
        float startY = 0.0f;      ///< Reference px: the label's scene position.
        int coins = 0;            ///< What it shows.
        float ageSeconds = 0.0f;  ///< Since the last payment it took, s.
    };
    void show(int coins);

    std::vector<Popup> m_popups;
    std::vector<int> m_pending;                   ///< Payments since the last frame, in order.
    Popup* m_current = nullptr;                   ///< The newest pop-up, while it may still take payments.
    std::size_t m_next = 0;                       ///< The pop-up a new one takes (the oldest).
    static inline CoinPopup* s_active = nullptr;  ///< The one on the driving screen while its scene runs.
};

}  // namespace game

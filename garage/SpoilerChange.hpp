#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The spoiler panel's buttons: no spoiler, or one of five put on the current car at once (a preview) with the
/// price tag shown while that spoiler is not owned. Every spoiler costs, spoiler 1 too.
class SpoilerChange final : public platform::Behaviour {
public:
    platform::Object* priceSpoiler = nullptr;  ///< The spoiler price tag.

    /// Takes the current car's spoiler off; hides the price tag whatever the car index.
    void onClickEmptyButton();
    void OnClickButton1();
    void OnClickButton2();
    void OnClickButton3();
    void OnClickButton4();
    void OnClickButton5();

    static void describe(platform::Describer<SpoilerChange>& d);

private:
    void preview(int k);
};

}  // namespace game

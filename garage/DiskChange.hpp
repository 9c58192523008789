#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// The rim panel's six rim buttons: each puts its rim set on the current car at once (a preview) and shows the
/// price tag while that set is not owned. Rim set 1 is free and never shows it.
class DiskChange final : public platform::Behaviour {
public:
    platform::Object* priceDisk = nullptr;  ///< The rim price tag.

    void onClickButton1();
    void onClickButton2();
    void onClickButton3();
    void onClickButton4();
    void onClickButton5();
    void onClickButton6();

    static void describe(platform::Describer<DiskChange>& d);

private:
    void preview(int k);
};

}  // namespace game

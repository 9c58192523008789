#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Slider;
}

namespace game {

/// The front-end stance slider of customize mode: tilts the garage body that the stance button found by the
/// slider's value (degrees about x) and moves it to the value's band position. Run state: the value passed on
/// to every later drive.
class PeredokSlider final : public platform::Behaviour {
public:
    static inline float passValue = 0.0f;  ///< Front-end stance value: tilt in degrees, key of the bands.

    platform::Slider* peredok = nullptr;  ///< The stance slider.

    /// Band of stance value `v`, closed at the top: 0 for v <= 2 (negatives too), 1 up to 4, 2 up to 6, 3 up
    /// to 8; -1 above 8 (and for NaN), where the body keeps its position.
    static int band(float v);

    /// Bound to the slider's value change; reads the slider itself.
    void sliderSetting();

    static void describe(platform::Describer<PeredokSlider>& d);
};

}  // namespace game

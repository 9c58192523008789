#pragma once

#include <array>

#include "platform/core/Math.hpp"

namespace platform {
class Behaviour;
class Camera;
class Object;
}  // namespace platform

namespace game {

/// The five paints of the garage's paint shop, in the order of the per-car tables below.
enum class Paint { Red, Black, Green, Yellow, White };

/// One paint of one car: its selection flag (1 = the car's chosen paint) with the operation that writes the
/// flag through, and its ownership value (1 = owned) with its update. White is free: `owned` and
/// `updateOwned` are null for it.
struct CarPaint {
    int* flag;
    void (*updateFlag)();
    int* owned;
    void (*updateOwned)();
};

/// A car's paints (0 Vaz, 1 Niva; any other index gives the Vaz's), indexed by Paint.
std::array<CarPaint, 5> carPaints(int car);
/// The standard colour of a paint.
platform::Color paintColor(Paint p);
inline const CarPaint& paintOf(const std::array<CarPaint, 5>& paints, Paint p) {
    return paints[static_cast<std::size_t>(p)];
}

/// Activates or deactivates `o`; a missing object is logged once, under `self`'s scene and path and `what`, and
/// skipped.
void setActiveChecked(const platform::Behaviour& self, platform::Object* o, bool active, const char* what);
/// Enables or disables camera `c`; a missing camera is logged as setActiveChecked logs and skipped.
void setEnabledChecked(const platform::Behaviour& self, platform::Camera* c, bool enabled, const char* what);

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Object.hpp"

namespace game {

/// The one rule that applies the chosen control scheme to the driving scene's on-screen controls: the wheel when
/// the steering wheel was chosen, then the arrows when the arrow buttons were chosen (so arrows win when both
/// were); with neither chosen the controls stay as the scene has them. A missing control is logged under the
/// scene and path of `self`, the behaviour that asks.
void applyControlScheme(const platform::Behaviour& self, platform::Object* steeringWheel, platform::Object* arrows);

}  // namespace game

#pragma once

#include "platform/anim/Animation.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// Turns the car's steering wheel with the steering input: plays "wheelleft", "wheelright" or "stop" on `anim`.
class tekerrol final : public platform::Behaviour {
public:
    platform::Animation* anim = nullptr;  ///< The animation player with the three states.
    float Rotation = 0.0f;                ///< Last "Horizontal" input read, -1..1.

    void onFrame() override;
    static void describe(platform::Describer<tekerrol>& d);
};

}  // namespace game

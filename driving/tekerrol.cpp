/*
 * Maps the sign of the steering axis to one of three animation states, every frame.
 */
#include "driving/tekerrol.hpp"

#include "platform/core/Registry.hpp"
#include "platform/ui/Input.hpp"

namespace game {

void tekerrol::onFrame() {
    const float h = platform::input().axis("Horizontal");
    // Stored before the check, so the value stays current even without an animation player.
    Rotation = h;
    if (!present(anim, "tekerrol.anim")) return;
    if (h < 0.0f) anim->play("wheelleft");
    else if (h > 0.0f) anim->play("wheelright");
    else anim->play("stop");
}

void tekerrol::describe(platform::Describer<tekerrol>& d) {
    d.field("anim", &tekerrol::anim).field("Rotation", &tekerrol::Rotation);
}

}  // namespace game

/*
 * Recolours the spoiler trim each frame to contrast with the body paint.
 */
#include "garage/SpoilerTrim.hpp"

namespace game {

platform::Color SpoilerTrim::trimFor(const platform::Color& c) {
    // Red (1, 0, 0) gives 0.2126, so silver; yellow (1, 1, 0) gives 0.9278, so graphite.
    const float brightness = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return brightness > kLightBody ? kGraphite : kSilver;
}

void SpoilerTrim::onFrame() {
    if (body && trim) trim->color = trimFor(body->color);
}

void SpoilerTrim::describe(platform::Describer<SpoilerTrim>& d) {
    d.field("body", &SpoilerTrim::body).field("trim", &SpoilerTrim::trim);
}

}  // namespace game

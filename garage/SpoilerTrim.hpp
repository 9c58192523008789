#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace game {

/// Keeps a car's spoilers visible on every paint: their trim material is a light silver on a dark body (red,
/// black) and a dark graphite on a light one (white, yellow, green), following the body's paint every frame.
class SpoilerTrim final : public platform::Behaviour {
public:
    /// Body brightness (Rec. 709 weights on the colour as stored) above which the trim turns dark.
    static constexpr float kLightBody = 0.5f;
    static constexpr platform::Color kSilver{0.8f, 0.81f, 0.83f, 1.0f};
    static constexpr platform::Color kGraphite{0.11f, 0.11f, 0.12f, 1.0f};

    platform::Material* body = nullptr;  ///< The car's shared body paint.
    platform::Material* trim = nullptr;  ///< The car's spoiler trim, set here.

    void onStart() override { onFrame(); }
    void onFrame() override;
    /// The trim for a body of colour `c`.
    static platform::Color trimFor(const platform::Color& c);

    static void describe(platform::Describer<SpoilerTrim>& d);
};

}  // namespace game

#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

/// The engine sound: plays `work` on its own audio source and lets the pitch follow the car's speed.
/// Needs: an AudioSource and the car's CarControl on its own object.
class carenginesound final : public platform::Behaviour {
public:
    platform::AudioClip* work = nullptr;      ///< The running engine (a loop).
    float speedcontrolmin = 0.0f;             ///< Lowest pitch (playback rate), > 0 keeps it audible at rest.
    float speedcontrolmax = 0.0f;             ///< Highest pitch, >= speedcontrolmin.
    platform::AudioSource* source = nullptr;  ///< Its own audio source, taken when it first runs.
    float pitch = 0.0f;                       ///< Unclamped pitch of this step: km/h / 100.
    float speed = 0.0f;                       ///< Speed read this step, km/h.

    void onStart() override;
    void onPhysicsStep() override;
    static void describe(platform::Describer<carenginesound>& d);
};

}  // namespace game

#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Practice behaviour: at its first run draws four random numbers and logs half their sum; the Space key sets
/// a score of 10 and logs it.
class kodenemeone final : public platform::Behaviour {
public:
    static constexpr int kSpaceScore = 10;

    float deneme1 = 0.0f;  ///< Random, 0..100.
    float deneme2 = 0.0f;  ///< Random, 0..100.
    float deneme3 = 0.0f;  ///< Random, 0..100.
    float deneme4 = 0.0f;  ///< Random, 0..100.
    float toplam = 0.0f;   ///< Half the sum of the four.
    int puan = 0;          ///< Score, set by the Space key.

    void onStart() override;
    void onFrame() override;
    static void describe(platform::Describer<kodenemeone>& d);
};

}  // namespace game

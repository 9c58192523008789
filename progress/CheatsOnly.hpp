#pragma once

#include "platform/core/Behaviour.hpp"

namespace game {

/// Keeps a testers' control (the admin button) off the screen unless the game was started with --cheats
/// (scenario scripts always are): switches its own object off when it is created.
class CheatsOnly final : public platform::Behaviour {
public:
    void onCreate() override;
    static void describe(platform::Describer<CheatsOnly>&) {}
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace game {

/// Practice behaviour: two lists filled when it is made; it does nothing else.
class Dizilerogrenim final : public platform::Behaviour {
public:
    std::vector<std::string> Kullanıcılar{"Ali", "Leyla"};  ///< Two sample first names.
    std::vector<int> Yaslar = std::vector<int>(4, 0);       ///< Four ages, all 0.

    static void describe(platform::Describer<Dizilerogrenim>& d) {
        d.field("Kullanıcılar", &Dizilerogrenim::Kullanıcılar).field("Yaslar", &Dizilerogrenim::Yaslar);
    }
};

}  // namespace game

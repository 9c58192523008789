#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"

namespace game {

/// The garage's rim objects per rim set and car, gathered by tag when the garage is created (run state). The
/// find sees active objects only, so every rim object of both cars must be active as the garage loads; at
/// first run the Vaz shows its stored rim set, the Niva keeps its scene state until CarBuy.onClickNiva.
class DiskGameObjects final : public platform::Behaviour {
public:
    static inline std::vector<platform::Object*> disk1;   ///< Garage objects tagged for rim set 1 (Vaz)
    static inline std::vector<platform::Object*> disk2;   ///< Garage objects tagged for rim set 2 (Vaz)
    static inline std::vector<platform::Object*> disk3;   ///< Garage objects tagged for rim set 3 (Vaz)
    static inline std::vector<platform::Object*> disk4;   ///< Garage objects tagged for rim set 4 (Vaz)
    static inline std::vector<platform::Object*> disk5;   ///< Garage objects tagged for rim set 5 (Vaz)
    static inline std::vector<platform::Object*> disk6;   ///< Garage objects tagged for rim set 6 (Vaz)
    static inline std::vector<platform::Object*> disk1N;  ///< Garage objects tagged for rim set 1 (Niva)
    static inline std::vector<platform::Object*> disk2N;  ///< Garage objects tagged for rim set 2 (Niva)
    static inline std::vector<platform::Object*> disk3N;  ///< Garage objects tagged for rim set 3 (Niva)
    static inline std::vector<platform::Object*> disk4N;  ///< Garage objects tagged for rim set 4 (Niva)
    static inline std::vector<platform::Object*> disk5N;  ///< Garage objects tagged for rim set 5 (Niva)
    static inline std::vector<platform::Object*> disk6N;  ///< Garage objects tagged for rim set 6 (Niva)

    void onCreate() override;
    void onStart() override;
    static void describe(platform::Describer<DiskGameObjects>& d);
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"

namespace game {

/// The driving scene's rim objects of the current car, gathered by tag when the object is created (run state);
/// the car then shows its stored rim set. The other car's lists are left as they are (empty after a load).
class DiskInGame final : public platform::Behaviour {
public:
    static inline std::vector<platform::Object*> disk1;   ///< Driving-scene objects of rim set 1 (Vaz)
    static inline std::vector<platform::Object*> disk2;   ///< Driving-scene objects of rim set 2 (Vaz)
    static inline std::vector<platform::Object*> disk3;   ///< Driving-scene objects of rim set 3 (Vaz)
    static inline std::vector<platform::Object*> disk4;   ///< Driving-scene objects of rim set 4 (Vaz)
    static inline std::vector<platform::Object*> disk5;   ///< Driving-scene objects of rim set 5 (Vaz)
    static inline std::vector<platform::Object*> disk6;   ///< Driving-scene objects of rim set 6 (Vaz)
    static inline std::vector<platform::Object*> disk1N;  ///< Driving-scene objects of rim set 1 (Niva)
    static inline std::vector<platform::Object*> disk2N;  ///< Driving-scene objects of rim set 2 (Niva)
    static inline std::vector<platform::Object*> disk3N;  ///< Driving-scene objects of rim set 3 (Niva)
    static inline std::vector<platform::Object*> disk4N;  ///< Driving-scene objects of rim set 4 (Niva)
    static inline std::vector<platform::Object*> disk5N;  ///< Driving-scene objects of rim set 5 (Niva)
    static inline std::vector<platform::Object*> disk6N;  ///< Driving-scene objects of rim set 6 (Niva)

    void onCreate() override;
    static void describe(platform::Describer<DiskInGame>& d);
};

}  // namespace game

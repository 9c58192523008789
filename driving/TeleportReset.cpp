/*
 * Fetches the car and fills in the plates once at creation, then compares the car's height with a
 * fixed floor every physics step. The car pointer from `onCreate` is what the later steps rely on;
 * when it is null they do nothing.
 */
#include "driving/TeleportReset.hpp"

#include "garage/PlateText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/ControlScheme.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void TeleportReset::onCreate() {
    Player = scene().find("Araba");
    // Each text is checked on its own, so a missing one is reported by its name and the others
    // still get the plate.
    for (auto [text, what] : {std::pair{textFront, "TeleportReset.textFront"},
                              {textBack, "TeleportReset.textBack"},
                              {textFront2, "TeleportReset.textFront2"},
                              {textBack2, "TeleportReset.textBack2"}})
        if (present(text, what)) text->text = plateShown(PlayerPrefsManager::plateNumber);
}

void TeleportReset::onPhysicsStep() {
    if (!present(Player, "TeleportReset: the object \"Araba\"")) return;
    // The comparison is strict: at exactly -5 m nothing happens, at -5.01 m the scene is loaded
    // again.
    if (Player->transform().position().y < kFallHeight) {
        platform::loadScene("roads");
        applyControlScheme(*this, SteeringWheel, ArrowsHorizontal);
    }
}

void TeleportReset::describe(platform::Describer<TeleportReset>& d) {
    d.field("Player", &TeleportReset::Player).field("SteeringWheel", &TeleportReset::SteeringWheel);
    d.field("ArrowsHorizontal", &TeleportReset::ArrowsHorizontal);
    d.field("textFront", &TeleportReset::textFront).field("textBack", &TeleportReset::textBack);
    d.field("textFront2", &TeleportReset::textFront2).field("textBack2", &TeleportReset::textBack2);
}

}  // namespace game

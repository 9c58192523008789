/*
 * Copies the stored number plate to the plate texts of the scene, once, at start. The writing
 * itself is in the free function showPlate, which takes the texts and the string as arguments and
 * so can serve another behaviour as well.
 */
#include "garage/AwakeCarPlateCheck.hpp"

#include "garage/PlateText.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void showPlate(const platform::Behaviour& self, platform::Text3D* front, platform::Text3D* back,
               platform::Text3D* front2, platform::Text3D* back2, const std::string& text) {
    const std::pair<platform::Text3D*, const char*> plates[] = {
        {front, "textFront"}, {back, "textBack"}, {front2, "textFront2"}, {back2, "textBack2"}};
    // Each pointer travels with its field name, so a missing text is reported by name and the
    // remaining ones are still written.
    for (const auto& [plate, field] : plates)
        if (self.present(plate, field)) plate->text = plateShown(text);
}

void AwakeCarPlateCheck::onStart() {
    showPlate(*this, textFront, textBack, textFront2, textBack2, PlayerPrefsManager::plateNumber);
}

void AwakeCarPlateCheck::describe(platform::Describer<AwakeCarPlateCheck>& d) {
    d.field("textFront", &AwakeCarPlateCheck::textFront).field("textBack", &AwakeCarPlateCheck::textBack);
    d.field("textFront2", &AwakeCarPlateCheck::textFront2).field("textBack2", &AwakeCarPlateCheck::textBack2);
}

}  // namespace game

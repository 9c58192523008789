/*
 * Carries out the panel and camera switching shared by the customize tool buttons.
 */
#include "garage/ToolPanels.hpp"

#include "garage/CarSelect.hpp"
#include "garage/Paint.hpp"

namespace game {

void switchTool(const platform::Behaviour& self, std::initializer_list<PanelSwitch> panels,
                std::initializer_list<CameraSwitch> vaz, std::initializer_list<CameraSwitch> niva) {
    for (const PanelSwitch& p : panels) setActiveChecked(self, p.panel, p.active, p.what);
    const int car = CarSelect::currentCar;
    // The panels are already switched by now; an unknown car only leaves the cameras alone.
    if (car != 0 && car != 1) return;
    for (const CameraSwitch& c : car == 1 ? niva : vaz)
        setEnabledChecked(self, c.camera, c.enabled, kPreviewCameraWhat);
}

}  // namespace game

#pragma once

#include <initializer_list>

namespace platform {
class Behaviour;
class Camera;
class Object;
}  // namespace platform

namespace game {

/// One step of a customize-mode tool button: a panel to show or hide, with the name it is logged under when
/// the scene lacks it.
struct PanelSwitch {
    platform::Object* panel;
    bool active;
    const char* what;
};

/// How a missing preview camera is logged (once), by the tool buttons and the mode switch alike.
inline constexpr const char* kPreviewCameraWhat = "a preview camera (CamLeftVaz ... CamSpoilerNiva)";

/// The preview cameras of one car that a tool button switches, each on or off, in the order given.
struct CameraSwitch {
    platform::Camera* camera;
    bool enabled;
};

/// Sets the panels in order, then, for car 0 or 1 only, that car's cameras in order. A missing panel or
/// camera is logged once, under `self`'s scene and path, and skipped.
void switchTool(const platform::Behaviour& self, std::initializer_list<PanelSwitch> panels,
                std::initializer_list<CameraSwitch> vaz, std::initializer_list<CameraSwitch> niva);

}  // namespace game

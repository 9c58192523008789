#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

namespace game {

/// Customize mode of the garage: swaps the normal controls for the customize panel, stops the turntable and
/// shows the current car through fixed preview cameras instead of the main camera; leaving writes the car's
/// paint selection through and takes back every paint, rim set and spoiler on show that is not owned.
/// Needs the camera objects "CamLeftVaz", "CamLeftNiva", "CamFrontVaz", "CamFrontNiva", "CamSpoilerVaz" and
/// "CamSpoilerNiva" active as the garage loads. Run state: the six preview cameras, gathered at each load.
class Customize final : public platform::Behaviour {
public:
    static inline platform::Camera* VazLeft = nullptr;      ///< "CamLeftVaz"
    static inline platform::Camera* NivaLeft = nullptr;     ///< "CamLeftNiva"
    static inline platform::Camera* VazFront = nullptr;     ///< "CamFrontVaz"
    static inline platform::Camera* NivaFront = nullptr;    ///< "CamFrontNiva"
    static inline platform::Camera* spoilerVaz = nullptr;   ///< "CamSpoilerVaz"
    static inline platform::Camera* spoilerNiva = nullptr;  ///< "CamSpoilerNiva"

    platform::Object* CustomizeButton = nullptr;  ///< The button that enters customize mode.
    platform::Object* UiEdit = nullptr;           ///< The garage's normal controls.
    platform::Object* PanelEdit = nullptr;        ///< The customize panel.
    platform::Object* ColorTool = nullptr;        ///< Paint tool panel.
    platform::Object* ColorPrice = nullptr;       ///< Paint price tag.
    platform::Object* PlatePanel = nullptr;       ///< Number plate panel.
    platform::Object* SettingsPanel = nullptr;    ///< Settings panel.
    platform::Object* peredokPanel = nullptr;     ///< Front-end stance slider panel.
    platform::Object* diskPanel = nullptr;        ///< Rims panel.
    platform::Object* priceDisk = nullptr;        ///< Rim price tag.
    platform::Object* spoilerPanel = nullptr;     ///< Spoiler panel.
    platform::Object* priceSpoiler = nullptr;     ///< Spoiler price tag.
    platform::Material* vaz = nullptr;            ///< The VAZ-2107's shared body paint.
    platform::Material* Niva = nullptr;           ///< The Niva's shared body paint.
    platform::Camera* mainCamera = nullptr;       ///< The garage's main camera.

    /// Finds the six preview cameras and disables them.
    void onCreate() override;
    /// Enters customize mode: the current car's left view, no tool panel open.
    void CustomizeClick();
    /// Leaves customize mode (the home button).
    void onClickHomeButton();

    static void describe(platform::Describer<Customize>& d);
};

}  // namespace game

/*
 * Enters and leaves the garage's customize mode. onCreate finds the preview cameras by name and
 * switches them off; CustomizeClick swaps the main camera for a side view of the current car and
 * stops the turning; onClickHomeButton reverses this, closes the tool panels and removes whatever
 * was tried on but not bought. The cameras are static and shared with the tool buttons, and the
 * take-back helpers compare what is on show with the stored ownership values.
 */
#include "garage/Customize.hpp"

#include <array>
#include <utility>

#include "garage/CarSelect.hpp"
#include "garage/Paint.hpp"
#include "garage/Showing.hpp"
#include "garage/ToolPanels.hpp"
#include "garage/awakemanager.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"

namespace game {

namespace {

// A null pointer counts as not set, so a paint without such a value needs no test at the call.
bool isSet(const int* v) { return v && *v == 1; }

/// White over a previewed paint that the car does not own. Black decides before green; yellow and red are
/// tested on their own after it, so a later unowned preview wins over an owned one.
void takeBackPaint(const platform::Behaviour& self, platform::Material* m, int car, const char* what) {
    const auto p = carPaints(car);
    const auto unowned = [&](Paint x) { return isSet(paintOf(p, x).flag) && !isSet(paintOf(p, x).owned); };
    bool white = false;
    // With black owned and green unowned both flagged, green is never looked at and the colour
    // stays; with black owned and red unowned, the red test below turns the body white.
    if (isSet(paintOf(p, Paint::Black).flag)) white = unowned(Paint::Black);
    else white = unowned(Paint::Green);
    white = unowned(Paint::Yellow) || white;
    white = unowned(Paint::Red) || white;
    // Changes the material's colour only; the paint flags keep their values.
    if (white && self.present(m, what)) m->color = platform::Color::white();
}

// Replaces a rim set that is on show but not owned by the first set of the list, which has no
// ownership value and so serves as the fallback.
void takeBackRims(int car) {
    using P = PlayerPrefsDisk;
    const int vaz[5] = {P::disk2, P::disk3, P::disk4, P::disk5, P::disk6};
    const int niva[5] = {P::disk2N, P::disk3N, P::disk4N, P::disk5N, P::disk6N};
    const RimLists lists = garageRims(car);
    // k is the rim number, and the two tables start at different numbers: for k = 4 the objects
    // are in lists[3] and the ownership value, disk4 or disk4N, is at index 2.
    for (int k = 2; k <= 6; ++k) {
        // A set that is hidden or owned is left alone, so the first set comes back only when a
        // tried one is removed.
        if (!rimOnShow(*lists[static_cast<std::size_t>(k - 1)]) || (car == 1 ? niva : vaz)[k - 2] != 0) continue;
        for (platform::Object* o : *lists[static_cast<std::size_t>(k - 1)])
            if (o) o->setActive(false);
        for (platform::Object* o : *lists[0])
            if (o) o->setActive(true);
    }
}

// Unlike the rims, a removed spoiler has no replacement: the car is simply left without one.
void takeBackSpoilers(int car) {
    using P = PlayerPrefsSpoiler;
    const int vaz[5] = {P::spoiler1, P::spoiler2, P::spoiler3, P::spoiler4, P::spoiler5};
    const int niva[5] = {P::spoiler1N, P::spoiler2N, P::spoiler3N, P::spoiler4N, P::spoiler5N};
    const SpoilerRefs spoilers = garageSpoilers(car);
    for (std::size_t k = 0; k < 5; ++k)
        if (spoilers[k] && spoilers[k]->activeSelf() && (car == 1 ? niva : vaz)[k] == 0) spoilers[k]->setActive(false);
}

}  // namespace

void Customize::onCreate() {
    struct Preview {
        const char* name;
        platform::Camera** camera;
    };
    // Holds the addresses of the static pointers, so that the loop below can fill each of them in
    // place.
    const Preview previews[6] = {{"CamLeftVaz", &VazLeft},       {"CamLeftNiva", &NivaLeft},
                                 {"CamFrontVaz", &VazFront},     {"CamFrontNiva", &NivaFront},
                                 {"CamSpoilerVaz", &spoilerVaz}, {"CamSpoilerNiva", &spoilerNiva}};
    for (const Preview& p : previews) {
        // An object that is not found, or has no camera, sets its pointer to null, so the static
        // does not keep a camera from an earlier scene.
        platform::Object* o = scene().find(p.name);
        *p.camera = o ? o->getComponent<platform::Camera>() : nullptr;
    }
    for (platform::Camera* c : {VazLeft, VazFront, spoilerVaz, NivaLeft, NivaFront, spoilerNiva})
        setEnabledChecked(*this, c, false, kPreviewCameraWhat);
}

void Customize::CustomizeClick() {
    setActiveChecked(*this, UiEdit, false, "Customize.UiEdit");
    setActiveChecked(*this, PanelEdit, true, "Customize.PanelEdit");
    setActiveChecked(*this, SettingsPanel, false, "Customize.SettingsPanel");
    // Stands still while customizing; onClickHomeButton sets the speed again.
    awakemanager::rotateSpeed = 0.0f;
    setEnabledChecked(*this, mainCamera, false, "Customize.mainCamera");
    const int car = CarSelect::currentCar;
    if (car != 0 && car != 1) return;
    setEnabledChecked(*this, car == 1 ? NivaLeft : VazLeft, true, kPreviewCameraWhat);
    // The side view of the other car is switched off as well, so that the two do not draw
    // together.
    setEnabledChecked(*this, car == 1 ? VazLeft : NivaLeft, false, kPreviewCameraWhat);
    setEnabledChecked(*this, spoilerNiva, false, kPreviewCameraWhat);
}

void Customize::onClickHomeButton() {
    const int car = CarSelect::currentCar;
    const bool known = car == 0 || car == 1;
    // Another index has no paints, cameras or parts to look up, but the panels and the main camera
    // are still put back for it.
    if (known) {
        const auto p = carPaints(car);
        // Selecting a paint only changes memory, so all five flags are passed on here, the cleared
        // ones too; otherwise an earlier choice could stay stored beside the new one.
        for (Paint x : {Paint::Black, Paint::Green, Paint::White, Paint::Yellow, Paint::Red})
            paintOf(p, x).updateFlag();
    }
    awakemanager::rotateSpeed = awakemanager::kGarageViewSpeed;
    setActiveChecked(*this, CustomizeButton, true, "Customize.CustomizeButton");
    setActiveChecked(*this, UiEdit, true, "Customize.UiEdit");
    // Closes every tool panel and price tag without asking which tool was open.
    const std::pair<platform::Object*, const char*> closing[] = {
        {PanelEdit, "Customize.PanelEdit"},         {ColorTool, "Customize.ColorTool"},
        {ColorPrice, "Customize.ColorPrice"},       {PlatePanel, "Customize.PlatePanel"},
        {SettingsPanel, "Customize.SettingsPanel"}, {peredokPanel, "Customize.peredokPanel"},
        {diskPanel, "Customize.diskPanel"},         {spoilerPanel, "Customize.spoilerPanel"},
        {priceDisk, "Customize.priceDisk"},         {priceSpoiler, "Customize.priceSpoiler"}};
    for (const auto& [o, what] : closing) setActiveChecked(*this, o, false, what);
    // Switched on before the previews go off, so that there is an enabled camera in between.
    setEnabledChecked(*this, mainCamera, true, "Customize.mainCamera");
    if (!known) return;
    const std::array<platform::Camera*, 3> views =
        car == 1 ? std::array{NivaLeft, NivaFront, spoilerNiva} : std::array{VazLeft, VazFront, spoilerVaz};
    for (platform::Camera* c : views) setEnabledChecked(*this, c, false, kPreviewCameraWhat);
    // The three steps are independent of each other, but all compare against ownership, so
    // anything bought during this visit stays on the car.
    takeBackPaint(*this, car == 1 ? Niva : vaz, car, car == 1 ? "Customize.Niva" : "Customize.vaz");
    takeBackRims(car);
    takeBackSpoilers(car);
}

void Customize::describe(platform::Describer<Customize>& d) {
    d.staticField("VazLeft", &VazLeft).staticField("NivaLeft", &NivaLeft).staticField("VazFront", &VazFront);
    d.staticField("NivaFront", &NivaFront).staticField("spoilerVaz", &spoilerVaz);
    d.staticField("spoilerNiva", &spoilerNiva);
    d.field("CustomizeButton", &Customize::CustomizeButton).field("UiEdit", &Customize::UiEdit);
    d.field("PanelEdit", &Customize::PanelEdit).field("ColorTool", &Customize::ColorTool);
    d.field("ColorPrice", &Customize::ColorPrice).field("PlatePanel", &Customize::PlatePanel);
    d.field("SettingsPanel", &Customize::SettingsPanel).field("peredokPanel", &Customize::peredokPanel);
    d.field("diskPanel", &Customize::diskPanel).field("priceDisk", &Customize::priceDisk);
    d.field("spoilerPanel", &Customize::spoilerPanel).field("priceSpoiler", &Customize::priceSpoiler);
    d.field("vaz", &Customize::vaz).field("Niva", &Customize::Niva).field("mainCamera", &Customize::mainCamera);
    d.op("CustomizeClick", &Customize::CustomizeClick).op("onClickHomeButton", &Customize::onClickHomeButton);
}

}  // namespace game

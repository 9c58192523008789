/*
 * Handles the stance button: it first renews the shared aracdis transform, then has switchTool
 * open the slider panel and turn on the left camera. The transform is static, so every instance
 * and any other user sees the result of the last press.
 */
#include "garage/onClickPeredok.hpp"

#include "garage/Customize.hpp"
#include "garage/ToolPanels.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace game {

void onClickPeredok::ClickPeredok() {
    platform::Object* body = scene().findWithTag("aracdis");
    // A failed find resets the pointer to null instead of keeping the body from an earlier press,
    // so users of aracdis must allow for null. The panels still switch in that case.
    aracdis = body ? &body->transform() : nullptr;
    using C = Customize;
    switchTool(*this,
               {{Slider, true, "onClickPeredok.Slider"},
                {ColorButton, false, "onClickPeredok.ColorButton"},
                {CarNumberButton, false, "onClickPeredok.CarNumberButton"},
                {panelDisk, false, "onClickPeredok.panelDisk"},
                {spoilerPanel, false, "onClickPeredok.spoilerPanel"}},
               {{C::VazLeft, true}, {C::VazFront, false}, {C::spoilerVaz, false}},
               {{C::NivaLeft, true}, {C::NivaFront, false}, {C::spoilerNiva, false}});
}

void onClickPeredok::describe(platform::Describer<onClickPeredok>& d) {
    d.staticField("aracdis", &aracdis);
    d.field("Slider", &onClickPeredok::Slider).field("ColorButton", &onClickPeredok::ColorButton);
    d.field("CarNumberButton", &onClickPeredok::CarNumberButton).field("panelDisk", &onClickPeredok::panelDisk);
    d.field("spoilerPanel", &onClickPeredok::spoilerPanel).op("ClickPeredok", &onClickPeredok::ClickPeredok);
}

}  // namespace game

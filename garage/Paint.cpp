/*
 * Gives the garage one table of paints per car, the colour for each paint, and two checked setters
 * for panels and cameras. The table rows hold addresses of values and their update functions, so
 * callers can handle any paint without naming its fields.
 */
#include "garage/Paint.hpp"

#include "platform/core/Behaviour.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

// Rows run red, black, green, yellow, white for both cars, so an index means the same paint on
// either. White has null in its last two places, which callers must test before use.
std::array<CarPaint, 5> carPaints(int car) {
    using B = PlayerPrefsBoolCoolor;
    using M = PlayerPrefsManager;
    // Any number other than 1 gets the Vaz rows.
    if (car == 1)
        return {{{&B::isRedN, &B::UpdateIsRedN, &M::redNiva, &M::UpdateRedNiva},
                 {&B::isBlackN, &B::UpdateIBlackN, &M::blackNiva, &M::UpdateBlackNiva},
                 {&B::isGreenN, &B::UpdateIsGreenN, &M::greenNiva, &M::UpdateGreenNiva},
                 {&B::isYellowN, &B::UpdateIsYellowN, &M::yellowNiva, &M::UpdateYellowNiva},
                 {&B::isWhiteN, &B::UpdateIsWhiteN, nullptr, nullptr}}};
    return {{{&B::isRed, &B::UpdateIsRed, &M::red, &M::UpdateRed},
             {&B::isBlack, &B::UpdateIBlack, &M::black, &M::UpdateBlack},
             {&B::isGreen, &B::UpdateIsGreen, &M::green, &M::UpdateGreen},
             {&B::isYellow, &B::UpdateIsYellow, &M::yellow, &M::UpdateYellow},
             {&B::isWhite, &B::UpdateIsWhite, nullptr, nullptr}}};
}

// White and any value outside the listed cases reach the final return.
platform::Color paintColor(Paint p) {
    using platform::Color;
    switch (p) {
        case Paint::Red: return Color::red();
        case Paint::Black: return Color::black();
        case Paint::Green: return Color::green();
        case Paint::Yellow: return Color::yellow();
        case Paint::White: break;
    }
    return Color::white();
}

// The text in what goes to the presence check and names the field, as in "Done.ColorTool".
void setActiveChecked(const platform::Behaviour& self, platform::Object* o, bool active, const char* what) {
    if (self.present(o, what)) o->setActive(active);
}

// Switches the camera component only; the active state of its object is not touched.
void setEnabledChecked(const platform::Behaviour& self, platform::Camera* c, bool enabled, const char* what) {
    if (self.present(c, what)) c->enabled = enabled;
}

}  // namespace game

/*
 * Opens the quality panel and handles its three level buttons. Opening hides the exit and controls
 * buttons; choosing a level applies it, brings them back with the settings panel, and stores the
 * choice. The three button classes differ only in the level and name they pass to the shared
 * choose.
 */
#include "settings/QualityClick.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "progress/PlayerPrefsDisk.hpp"

namespace game {

namespace {

void setActive(const platform::Behaviour& self, platform::Object* o, bool active, const std::string& what) {
    if (self.present(o, what.c_str())) o->setActive(active);
}

}  // namespace

void QualityClick::onClickQuality() {
    setActive(*this, panelQuality, true, "QualityClick.panelQuality");
    setActive(*this, Exit, false, "QualityClick.Exit");
    setActive(*this, Control, false, "QualityClick.Control");
}

void QualityClick::describe(platform::Describer<QualityClick>& d) {
    d.field("panelQuality", &QualityClick::panelQuality).field("Exit", &QualityClick::Exit);
    d.field("Control", &QualityClick::Control).op("onClickQuality", &QualityClick::onClickQuality);
}

// The class name only completes the field names given to present, so that a missing reference is
// reported under the button it belongs to, such as "Low.Exit".
void QualityLevelButton::choose(int level, const char* className) {
    const std::string cls = className;
    platform::setQualityLevel(level);
    setActive(*this, QualityPanel, false, cls + ".QualityPanel");
    setActive(*this, SettingsPanel, true, cls + ".SettingsPanel");
    setActive(*this, Exit, true, cls + ".Exit");
    setActive(*this, Control, true, cls + ".Control");
    // The update takes no argument, so the mirror must hold the new level first.
    PlayerPrefsDisk::quality = level;
    PlayerPrefsDisk::UpdateQuality();
}

// Levels run from 0 for low to 2 for high.
void Low::onClickLow() { choose(0, "Low"); }
void Mid::onClickMid() { choose(1, "Mid"); }
void High::onClickHigh() { choose(2, "High"); }

void Low::describe(platform::Describer<Low>& d) {
    describeFields(d);
    d.op("onClickLow", &Low::onClickLow);
}

void Mid::describe(platform::Describer<Mid>& d) {
    describeFields(d);
    d.op("onClickMid", &Mid::onClickMid);
}

void High::describe(platform::Describer<High>& d) {
    describeFields(d);
    d.op("onClickHigh", &High::onClickHigh);
}

}  // namespace game

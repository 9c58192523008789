#include "settings/QualityClick.hpp"

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "progress/Missing.hpp"
#include "progress/PlayerPrefsDisk.hpp"

namespace game {

namespace {

void setActive(platform::Object* o, bool active, const std::string& what) {
    if (present(o, what.c_str())) o->setActive(active);
}

}  // namespace

void QualityClick::onClickQuality() {
    setActive(panelQuality, true, "QualityClick.panelQuality");
    setActive(Exit, false, "QualityClick.Exit");
    setActive(Control, false, "QualityClick.Control");
}

void QualityClick::describe(platform::Describer<QualityClick>& d) {
    d.field("panelQuality", &QualityClick::panelQuality).field("Exit", &QualityClick::Exit);
    d.field("Control", &QualityClick::Control).op("onClickQuality", &QualityClick::onClickQuality);
}

void QualityLevelButton::choose(int level, const char* className) {
    const std::string cls = className;
    platform::setQualityLevel(level);
    setActive(QualityPanel, false, cls + ".QualityPanel");
    setActive(SettingsPanel, true, cls + ".SettingsPanel");
    setActive(Exit, true, cls + ".Exit");
    setActive(Control, true, cls + ".Control");
    PlayerPrefsDisk::quality = level;
    PlayerPrefsDisk::UpdateQuality();
}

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

/*
 * Shows the stored plate in the input field and names refused characters for a while. showStored
 * passes the stored text through the field's accept. onFrame polls the field's refusal count and,
 * when it changes, writes the notice and starts its countdown.
 */
#include "garage/PlateField.hpp"

#include "garage/PlateText.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsManager.hpp"

namespace game {

void PlateField::showStored() {
    if (present(field, "PlateField.field")) field->text = field->accept(PlayerPrefsManager::plateNumber);
}

void PlateField::onFrame() {
    if (!field || !notice) return;
    if (field->refusals != m_seen) {
        // A further refusal while a notice is up replaces the text and restarts the four seconds.
        m_seen = field->refusals;
        notice->text = platform::tr("plate.refused", {{"chars", refusedForMessage(field->refused)}});
        m_noticeLeft = kNoticeSeconds;
    } else if (m_noticeLeft > 0 && (m_noticeLeft -= platform::time().frameSeconds) <= 0) {
        notice->text.clear();
    }
}

void PlateField::describe(platform::Describer<PlateField>& d) {
    d.field("field", &PlateField::field).field("notice", &PlateField::notice).op("showStored", &PlateField::showStored);
}

}  // namespace game

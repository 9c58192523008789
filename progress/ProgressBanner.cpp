/*
 * Turns the store's status into a notice and keeps the garage's banner in step with it.
 * progressNotice picks the message keys from the status alone, while refresh translates them and
 * fills the labels. onFrame calls refresh only when the store's serial or the catalogue's
 * generation has moved on, and otherwise just follows the view's visibility. Closing records the
 * current serial in a static field, so the banner stays closed when the garage is created again.
 */
#include "progress/ProgressBanner.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"

namespace game {

ProgressNotice progressNotice(const platform::StoreStatus& status, const std::string& logFile) {
    using Opened = platform::StoreStatus::Opened;
    ProgressNotice n;
    n.file = status.keptCopy;
    n.log = logFile;
    n.folder = status.folder;
    // The order of the tests is the priority: a store held only in memory hides a failing save,
    // which in turn hides a file moved aside or salvaged.
    if (status.opened == Opened::MemoryOnly) {
        if (status.otherCopyRunning) {
            n.headline = "progress.otherCopy";
            n.detail = "progress.otherCopyDetail";
        } else if (status.notWritable) {
            n.headline = "progress.notWritable";
            n.detail = "progress.notWritableDetail";
        } else {
            n.headline = "progress.cannotUse";
            // The second line points to the log only if there is one; an empty key leaves that
            // line blank.
            n.detail = logFile.empty() ? "" : "progress.seeLog";
        }
    } else if (status.savesFailing) {
        n.headline = status.diskFull ? "progress.diskFull" : "progress.saveFailed";
        n.detail = status.diskFull ? "progress.diskFullDetail" : "progress.saveFailedDetail";
    } else if (status.opened == Opened::MovedAside) {
        n.headline = "progress.movedAside";
        n.detail = "progress.movedAsideDetail";
    } else if (status.opened == Opened::Salvaged) {
        n.headline = "progress.salvaged";
        n.detail = "progress.salvagedDetail";
    }
    return n;
}

void ProgressBanner::onStart() {
    if (box) box->setActive(false);
    refresh();
}

// Compares with what refresh last showed, so the texts are translated again only after a change of
// state or language.
void ProgressBanner::onFrame() {
    const unsigned serial = platform::store().status().serial;
    if (serial != m_serial || platform::messages().generation() != m_generation) refresh();
    const bool visible = m_shown && (view == nullptr || view->activeInHierarchy());
    if (box && box->activeSelf() != visible) box->setActive(visible);
}

void ProgressBanner::refresh() {
    const platform::StoreStatus status = platform::store().status();
    // Both values are recorded before any early return, so a missing box or a closed notice does
    // not bring a new refresh every frame.
    m_serial = status.serial;
    m_generation = platform::messages().generation();
    const ProgressNotice n = progressNotice(status, platform::log().filePath());
    // The starting value of -1 lets even serial 0 show. Closed at serial 3, the banner stays
    // hidden while the serial is 3 and returns at 4 if there is still a headline.
    m_shown = !n.headline.empty() && static_cast<int>(status.serial) > closedSerial;
    if (!present(box, "ProgressBanner.box")) return;
    box->setActive(m_shown && (view == nullptr || view->activeInHierarchy()));
    if (!m_shown) return;
    const std::initializer_list<platform::MessageArg> args = {{"file", n.file}, {"log", n.log}, {"folder", n.folder}};
    if (present(message, "ProgressBanner.message")) message->text = platform::tr(n.headline, args);
    if (present(detail, "ProgressBanner.detail")) detail->text = n.detail.empty() ? "" : platform::tr(n.detail, args);
    if (present(folder, "ProgressBanner.folder")) {
        folder->text = n.folder.empty() ? "" : platform::tr("progress.folder", args);
    }
}

void ProgressBanner::close() {
    closedSerial = static_cast<int>(platform::store().status().serial);
    m_shown = false;
    if (box) box->setActive(false);
}

void ProgressBanner::describe(platform::Describer<ProgressBanner>& d) {
    d.field("box", &ProgressBanner::box)
        .field("view", &ProgressBanner::view)
        .field("message", &ProgressBanner::message);
    d.field("detail", &ProgressBanner::detail).field("folder", &ProgressBanner::folder);
    d.op("close", &ProgressBanner::close).staticField("closedSerial", &closedSerial);
}

}  // namespace game

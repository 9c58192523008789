#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform {
class Label;
class Object;
struct StoreStatus;
}  // namespace platform

namespace game {

/// What the banner says: message keys of its lines and the values put into them. Empty `headline`: nothing.
struct ProgressNotice {
    std::string headline;  ///< Message key of the first line: what happened.
    std::string detail;    ///< Message key of the second line: what it means or what to do; may be empty.
    std::string file;      ///< {file}: the name of the old file kept aside.
    std::string log;       ///< {log}: the log file.
    std::string folder;    ///< {folder}: the data folder, shown on the third line.
};

/// The notice for a store in `status`, with the log file `logFile` (empty: none). The most pressing first:
/// progress not saved in this run, saves failing, a file moved aside, values dropped.
ProgressNotice progressNotice(const platform::StoreStatus& status, const std::string& logFile);

/// The garage's banner about the saved progress: when the progress cannot be saved in this run or was moved
/// aside, it names the cause and the data folder in the player's language, until the player closes it. A later
/// change of the store's state (a save that fails) shows it again.
class ProgressBanner final : public platform::Behaviour {
public:
    platform::Object* box = nullptr;     ///< The banner itself, shown and hidden.
    platform::Object* view = nullptr;    ///< Shown only while this is active (the garage's home view), so that
                                         ///< it covers no tool; null: always.
    platform::Label* message = nullptr;  ///< First line: the cause.
    platform::Label* detail = nullptr;   ///< Second line.
    platform::Label* folder = nullptr;   ///< Third line: the data folder.

    /// The store state (its serial) the player closed the banner on; shown again only for a later one.
    static inline int closedSerial = -1;

    void onStart() override;
    void onFrame() override;
    /// Button-bindable: the player closes the banner.
    void close();
    static void describe(platform::Describer<ProgressBanner>& d);

private:
    void refresh();

    unsigned m_serial = 0;           ///< The store state shown.
    std::uint64_t m_generation = 0;  ///< The catalogue's generation (language) shown.
    bool m_shown = false;
};

}  // namespace game

// A purchase killed at any moment of its saves: a SIGKILL right after each save (and after the end of each
// batch) of the real purchase code leaves on disk either everything it bought and paid, or nothing of it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.hpp"
#include "garage/BuyColor.hpp"
#include "garage/CarBuy.hpp"
#include "garage/CarSelect.hpp"
#include "garage/DiskBuy.hpp"
#include "garage/DiskChange.hpp"
#include "garage/DoneInput.hpp"
#include "garage/SpoilerBuy.hpp"
#include "garage/SpoilerChange.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/PlayerPrefsBoolCoolor.hpp"
#include "progress/PlayerPrefsDisk.hpp"
#include "progress/PlayerPrefsManager.hpp"
#include "progress/PlayerPrefsSpoiler.hpp"
#include "progress/ResetTest.hpp"
#include "tests/garage/GarageTestSupport.hpp"

namespace {

using M = game::PlayerPrefsManager;

/// The file store of the game, killed with SIGKILL right after its `killAfter`-th save or batch end returns.
class KillingStore final : public platform::Store {
public:
    // Takes ownership of the inner store. Counting starts at construction, so saves made on the
    // inner store before it is wrapped are not kill points.
    KillingStore(std::unique_ptr<platform::Store> inner, int killAfter)
        : m_inner(std::move(inner)), m_killAfter(killAfter) {}
    int getInt(std::string_view key, int def) const override { return m_inner->getInt(key, def); }
    std::string getText(std::string_view key, std::string_view def) const override {
        return m_inner->getText(key, def);
    }
    bool hasKey(std::string_view key) const override { return m_inner->hasKey(key); }
    // Setting a value is passed on without being counted, so the process does not die between two
    // sets, only once a save or a batch end has returned.
    void setInt(std::string_view key, int value) override { m_inner->setInt(key, value); }
    void setText(std::string_view key, std::string_view value) override { m_inner->setText(key, value); }
    // A save made inside an open batch counts too, so the kill can also land between beginBatch
    // and endBatch, where a half-written purchase would show.
    bool save() override { return tick(m_inner->save()); }
    const std::string& path() const override { return m_inner->path(); }
    platform::StoreStatus status() const override { return m_inner->status(); }
    void beginBatch() override { m_inner->beginBatch(); }
    bool endBatch() override { return tick(m_inner->endBatch()); }

private:
    // The inner call is the argument, so it has finished before the counter rises. With killAfter
    // 2 the first call returns normally and the second kills the process before its caller sees
    // the result. SIGKILL cannot be caught, so no destructor gets to close the file.
    bool tick(bool result) {
        if (++m_calls == m_killAfter) raise(SIGKILL);
        return result;
    }
    std::unique_ptr<platform::Store> m_inner;
    // A number above the count of calls never fires; the purchase then runs to its end, which is
    // how the test knows it has tried every kill point.
    int m_killAfter;
    int m_calls = 0;
};

/// A key the purchase changes, with its value before and after it.
struct Change {
    const char* key;
    // Text serves both kinds of value: integers are parsed with std::stoi for the setup and
    // compared in decimal form afterwards.
    std::string before, after;  ///< Integers in decimal; "Plate" is the one text.
};

struct PurchaseCase {
    const char* name;
    std::vector<Change> changes;
    // Runs only in the forked child, after the garage has started and the store has been replaced.
    std::function<void()> buy;  ///< Sets up what is on show and presses the button.
};

/// The garage's paint tool and plate panel, beside the miniature garage's shops.
const char* const kExtra =
    "  - { name: ColorPrice }\n"
    "  - { name: Paint, components: [{ type: BuyColor, ColorPrice: /ColorPrice }] }\n"
    "  - { name: Plates, children: [\n"
    "      { name: VazFront, components: [{ type: Text3D, text: x }] },\n"
    "      { name: VazBack, components: [{ type: Text3D, text: x }] },\n"
    "      { name: NivaFront, components: [{ type: Text3D, text: x }] },\n"
    "      { name: NivaBack, components: [{ type: Text3D, text: x }] } ] }\n"
    "  - name: Panel\n    children:\n"
    "      - { name: Input, components: [{ type: InputField, text: NEW-77 }] }\n"
    "      - { name: Confirm, components: [{ type: DoneInput, InputPlate: /Panel/Input, PanelInputPlate: /Panel,\n"
    "          textFront: /Plates/VazFront, textBack: /Plates/VazBack, textFront2: /Plates/NivaFront,\n"
    "          textBack2: /Plates/NivaBack }] }\n"
    "  - { name: Reset, components: [{ type: ResetTest }] }\n";

class PurchaseKillTest : public garagetest::GarageTest {
protected:
    // The component is dereferenced without a check, so the path must name an object that carries
    // a T.
    template <class T>
    T& at(const std::string& path) {
        return *object(path).getComponent<T>();
    }
    // The Money pairs hold the prices: 5000 to 3000 is 2000 for the paint, and 12000 to 2000 is
    // 10000 for the Niva. A changed price in the garage needs a change here. Every key a purchase
    // touches should be listed, since keys left out are neither set up nor compared.
    std::vector<PurchaseCase> purchases() {
        return {
            {"Paint",
             {{"Money", "5000", "3000"}, {"Red", "0", "1"}},
             [this] {
                 game::CarSelect::currentCar = 0;
                 game::PlayerPrefsBoolCoolor::isRed = 1;  // red on show
                 at<game::BuyColor>("/Paint").Buy();
             }},
            {"Rim",
             {{"Money", "5000", "3000"}, {"Disk3", "0", "1"}},
             [this] {
                 game::CarSelect::currentCar = 0;
                 // The shop buys the rim on show, so button 3 has to come before the buy button;
                 // the key expected to change is then Disk3.
                 at<game::DiskChange>("/Shop").onClickButton3();
                 at<game::DiskBuy>("/Shop").onClickBuy();
             }},
            {"Spoiler",
             {{"Money", "5000", "2000"}, {"Spoiler2N", "0", "1"}},
             [this] {
                 // With car 1 the spoiler chosen by button 2 is stored under Spoiler2N, so the car
                 // must be set before the buttons are pressed.
                 game::CarSelect::currentCar = 1;
                 at<game::SpoilerChange>("/Shop").OnClickButton2();
                 at<game::SpoilerBuy>("/Shop").onClickBuy();
             }},
            {"Niva",
             {{"Money", "12000", "2000"}, {"Niva", "0", "1"}},
             [this] {
                 game::CarSelect::currentCar = 1;
                 at<game::CarBuy>("/Shop").onClickBuy();
             }},
            {"Plate",
             {{"Money", "5000", "3000"}, {"Plate", "OLD-11", "NEW-77"}},
             [this] { at<game::DoneInput>("/Panel/Confirm").DoneClickNumberPlate(); }},
            {"Reset",
             {{"Money", "5000", "0"},
              {"Niva", "1", "0"},
              {"Red", "1", "0"},
              {"BlackNiva", "1", "0"},
              {"Disk2", "1", "0"},
              {"Disk5N", "1", "0"}},
             [this] { at<game::ResetTest>("/Reset").ResettTest(); }},
        };
    }
};

// Writes one side of a change into the game's static fields, so that they agree with the store
// file before the purchase starts. The plate is handled first because it is text and has no place
// in the integer table.
void setMirror(const Change& c, bool after) {
    const std::string& v = after ? c.after : c.before;
    const std::string key = c.key;
    if (key == "Plate") {
        M::plateNumber = v;
        return;
    }
    // The two arrays are parallel: the field at an index belongs to the key at the same index,
    // such as test1 to "Niva". A new integer key needs an entry at the same place in both; a key
    // found in neither sets nothing and reports nothing.
    int* const fields[] = {&M::money,
                           &M::test1,
                           &M::red,
                           &M::blackNiva,
                           &game::PlayerPrefsDisk::disk3,
                           &game::PlayerPrefsDisk::disk2,
                           &game::PlayerPrefsDisk::disk5N,
                           &game::PlayerPrefsSpoiler::spoiler2N};
    const char* const keys[] = {"Money", "Niva", "Red", "BlackNiva", "Disk3", "Disk2", "Disk5N", "Spoiler2N"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        if (key == keys[i]) *fields[i] = std::stoi(v);
    }
}

// The defaults "(none)" and -1 occur in no case as a value before or after, so a key missing from
// the file matches neither state.
std::string storedValue(const platform::Store& s, const char* key) {
    if (std::string(key) == "Plate") return s.getText(key, "(none)");
    return std::to_string(s.getInt(key, -1));
}

TEST_F(PurchaseKillTest, AKillAfterAnySaveLeavesAllOrNoneOfAPurchase) {
    storetest::TempFolder folder;
    for (const PurchaseCase& c : purchases()) {
        bool finished = false;
        // Each round kills one call later, until a child survives. A purchase with two counted
        // calls takes three rounds: two killed, one finished. The limit of 40 keeps a purchase
        // that never finishes from looping forever, and the check after the loop then fails.
        for (int killAfter = 1; !finished && killAfter <= 40; ++killAfter) {
            SCOPED_TRACE(std::string(c.name) + ", killed after save " + std::to_string(killAfter));
            // Each round has a file of its own, such as Paint1.db and Paint2.db, so what one kill
            // left behind cannot affect the next.
            const std::string path =
                (folder.path() / (std::string(c.name) + std::to_string(killAfter) + ".db")).string();
            // The kill must hit a separate process. The child also gets its own copy of the
            // fixture and the statics, so the parent's stay as they were for the next round.
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The child: a garage whose store file holds the state before the purchase, then the purchase.
                startGarage(kExtra);
                auto file = platform::Store::open(path);
                for (const Change& change : c.changes) {
                    if (std::string(change.key) == "Plate") {
                        file->setText(change.key, change.before);
                    } else {
                        file->setInt(change.key, std::stoi(change.before));
                    }
                    setMirror(change, false);
                }
                // This save goes to the unwrapped store and is not counted; it puts the "before"
                // state on disk. Exit code 3 makes the parent's check of the status fail.
                if (!file->save()) _exit(3);
                KillingStore killing(std::move(file), killAfter);
                // The current store is a plain pointer to a local object, so it is cleared again
                // before the child ends.
                platform::setCurrentStore(&killing);
                c.buy();
                platform::setCurrentStore(nullptr);
                // _exit skips destructors and the test framework's own ending, which belong to the
                // parent. Code 0 tells the parent that the purchase ran through.
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // Two endings are accepted: exit code 0 or death by SIGKILL. A failed setup or a crash
            // with another signal stops the test.
            ASSERT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL)
                << "status " << status;
            finished = WIFEXITED(status);

            // The file is opened only after waitpid, when the child is gone, just as the next
            // start of the game would find it.
            auto s = platform::Store::open(path);
            // All keys are joined into one string per state, so they are judged together. For the
            // paint, "Money=5000 Red=0 " and "Money=3000 Red=1 " pass, while the mixture
            // "Money=3000 Red=0 " equals neither.
            std::string before, after, found;
            for (const Change& change : c.changes) {
                before += std::string(change.key) + "=" + change.before + " ";
                after += std::string(change.key) + "=" + change.after + " ";
                found += std::string(change.key) + "=" + storedValue(*s, change.key) + " ";
            }
            EXPECT_TRUE(found == before || found == after) << "found " << found;
            // Without this stricter check, a purchase that did nothing at all would pass every
            // round as "before".
            if (finished) {
                EXPECT_EQ(found, after) << "the purchase ran to its end";
            }
        }
        EXPECT_TRUE(finished) << c.name;
    }
}

}  // namespace

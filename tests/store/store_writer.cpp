// Child of StoreDurabilityTest: saves update after update into the store at argv[1] until it is killed, and
// writes each update number to stdout (4 bytes, native order) once its save has returned.
//
// Update i sets "k<i % 50>" = i and "Money" = i; it continues from the "Money" the store holds, so every
// committed state is fully determined by its "Money". Exit codes: 2 a save failed, 3 the store fell back to
// memory, 4 stdout is gone, 64 bad arguments.

#include "platform/core/Log.hpp"
#include "platform/store/Store.hpp"

#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 64;
    auto store = platform::Store::open(argv[1]);
    if (store->path().empty()) return 3;

    // A bound, so that a writer whose parent died without killing it stops by itself (about a minute of saves).
    constexpr int kMaxUpdates = 300000;
    int i = store->getInt("Money", 0) + 1;
    for (int n = 0; n < kMaxUpdates; ++n, ++i) {
        std::string key = "k";  // not "k" + std::to_string(...): g++ 12 -O3 reports a false -Wrestrict there
        key += std::to_string(i % 50);
        store->setInt(key, i);
        store->setInt("Money", i);
        if (!store->save()) return 2;
        if (write(STDOUT_FILENO, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return 4;
    }
    return 0;
}

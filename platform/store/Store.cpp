#include "platform/store/Store.hpp"

#include "platform/store/FileStore.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

Store* g_currentStore = nullptr;  ///< The running game's store; not owned.
void (*g_commitHook)() = nullptr;

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path) { return store_detail::FileStore::open(path); }

Store& store() {
    if (g_currentStore == nullptr) {
        // A programmer error, not bad input: stop in every build type rather than dereference null.
        std::fputs(
            "platform::store() was called while no store is set: the runtime must open one and pass it to "
            "platform::setCurrentStore() before game code runs\n",
            stderr);
        std::abort();
    }
    return *g_currentStore;
}

void setCurrentStore(Store* s) { g_currentStore = s; }

StoreBatch::StoreBatch() : m_store(g_currentStore) {
    if (m_store != nullptr) m_store->beginBatch();
}

StoreBatch::~StoreBatch() {
    // The store may have been replaced meanwhile (a test reopening it): end only the batch that was begun.
    if (m_store != nullptr && m_store == g_currentStore) m_store->endBatch();
}

void setCommitHook(void (*hook)()) { g_commitHook = hook; }

void notifyCommitted() {
    if (g_commitHook) g_commitHook();
}

namespace store_detail {

/// Called by a store as it dies, so that store() reports the missing store instead of using a dead one.
void forgetCurrentStore(const Store* s) {
    if (g_currentStore == s) g_currentStore = nullptr;
}

}  // namespace store_detail
}  // namespace platform

/*
 * Runs a scene's object tree: searches it by name, tag or path, keeps cached answers and component
 * lists in step with changes, and drives the creation and first-run calls of behaviours. Changes
 * only raise revision counters or set stale flags; the rebuilding waits until the next lookup or
 * list request. Behaviours pass through two stages, with createUnder making the creation calls and
 * flagging owed first runs, and runPendingStarts then making those first-run calls.
 */
#include "platform/core/Scene.hpp"

#include "platform/core/Behaviour.hpp"

namespace platform {

namespace {

// Calls fn on a parent before its children. The object is used again after fn returns, so fn must
// not destroy it.
void visit(const Object& o, const std::function<void(Object&)>& fn) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object* c = o.child(i);
        fn(*c);
        visit(*c, fn);
    }
}

template <class Pred>
Object* firstActive(const Object& o, const Pred& pred) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object* c = o.child(i);
        if (!c->activeSelf()) continue;  // its whole subtree is inactive in the hierarchy
        if (pred(*c)) return c;
        if (Object* hit = firstActive(*c, pred)) return hit;
    }
    return nullptr;
}

template <class Pred>
void allActive(const Object& o, const Pred& pred, std::vector<Object*>& out) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object* c = o.child(i);
        if (!c->activeSelf()) continue;
        if (pred(*c)) out.push_back(c);
        allActive(*c, pred, out);
    }
}

}  // namespace

namespace detail {
// Slots count up from 0 across all scenes, so a scene's list vector can hold null entries for
// types it was never asked for; loops over m_lists check for that.
std::size_t newComponentListSlot() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace detail

Scene::Scene(std::string name, int buildIndex)
    : m_name(std::move(name)), m_buildIndex(buildIndex), m_root(std::make_unique<Object>(*this, "")) {}

Scene::~Scene() {
    // Cleared before the objects go, so the scene no longer reports itself live during their
    // teardown.
    m_live = false;
    // Members die in reverse order of declaration, which would free the material copies before the
    // tree. Resetting the root here destroys the objects while the copies and lists still exist.
    m_root.reset();
}

void Scene::markStructureChanged() {
    ++m_componentsRevision;
    for (auto& l : m_lists)
        if (l) l->stale = true;
    noteLookupChange();
}

void Scene::noteComponentAdded(const Component& c) {
    ++m_componentsRevision;
    // A list already stale skips the type test. Name and tag lookups stay valid, as they do not
    // depend on components.
    for (auto& l : m_lists)
        if (l && !l->stale && l->holds(c)) l->stale = true;
}

void Scene::noteComponentsRemoved() {
    ++m_componentsRevision;
    for (auto& l : m_lists)
        if (l) l->stale = true;
}

void Scene::syncLookupCaches() const {
    if (m_cacheRevision == m_lookupRevision) return;
    m_byName.clear();
    m_byTag.clear();
    m_allByTag.clear();
    m_cacheRevision = m_lookupRevision;
}

Object* Scene::find(std::string_view name) const {
    syncLookupCaches();
    if (auto it = m_byName.find(name); it != m_byName.end()) return it->second;
    Object* hit = firstActive(*m_root, [&](const Object& o) { return o.name() == name; });
    // A miss is stored as null too, so repeated searches for an absent name do not walk the tree
    // again.
    m_byName.emplace(std::string(name), hit);
    return hit;
}

Object* Scene::findWithTag(std::string_view tag) const {
    syncLookupCaches();
    if (auto it = m_byTag.find(tag); it != m_byTag.end()) return it->second;
    Object* hit = firstActive(*m_root, [&](const Object& o) { return o.tag() == tag; });
    m_byTag.emplace(std::string(tag), hit);
    return hit;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    syncLookupCaches();
    if (auto it = m_allByTag.find(tag); it != m_allByTag.end()) return it->second;
    std::vector<Object*> out;
    allActive(
        *m_root, [&](const Object& o) { return o.tag() == tag; }, out);
    m_allByTag.emplace(std::string(tag), out);
    return out;
}

Object* Scene::findByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    const Object* cur = m_root.get();
    std::size_t pos = 1;
    // With "/A/B", pos goes 1, then 3, and the second part ends the loop. The <= lets "/" and
    // "/A/" reach an empty last part and return null.
    while (pos <= path.size()) {
        const std::size_t next = path.find('/', pos);
        const std::string_view part = path.substr(pos, next == std::string_view::npos ? path.npos : next - pos);
        if (part.empty()) return nullptr;
        cur = cur->findChild(part);
        if (!cur) return nullptr;
        if (next == std::string_view::npos) break;
        pos = next + 1;
    }
    return cur == m_root.get() ? nullptr : const_cast<Object*>(cur);
}

std::vector<Object*> Scene::findAllByName(std::string_view name) const {
    std::vector<Object*> out;
    forEach([&](Object& o) {
        if (o.name() == name) out.push_back(&o);
    });
    return out;
}

void Scene::forEach(const std::function<void(Object&)>& fn) const { visit(*m_root, fn); }

const std::vector<Behaviour*>& Scene::behaviours() { return components<Behaviour>(); }

Material& Scene::makeMaterialCopy(const Material& source) {
    // Same name as its source: scripts and game code compare materials by name.
    auto m = std::make_unique<Material>(source.name());
    m->copyFrom(source);
    // The vector holds pointers, so references returned earlier stay valid as it grows.
    m_materialCopies.push_back(std::move(m));
    return *m_materialCopies.back();
}

void Scene::createUnder(Object& top) {
    // Collect first: a creation call may activate or add objects, which re-enters here for those.
    std::vector<Behaviour*> todo;
    struct Walk {
        static void run(Object& o, std::vector<Behaviour*>& out) {
            if (!o.activeSelf()) return;
            for (const auto& c : o.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->m_started) out.push_back(b);
            for (std::size_t i = 0; i < o.childCount(); ++i) run(*o.child(i), out);
        }
    };
    Walk::run(top, todo);
    for (Behaviour* b : todo) {
        // The walk starts at top and ignores its ancestors, and an earlier onCreate may have
        // deactivated this object, so the whole chain is checked now.
        if (!b->object().activeInHierarchy()) continue;
        m_pendingStarts = true;  // created earlier but never started: its first run is still owed
        if (b->m_created) continue;
        // Set before the call, so a nested createUnder cannot create this behaviour twice.
        b->m_created = true;
        b->onCreate();
    }
}

void Scene::runPendingStarts() {
    if (!m_pendingStarts) return;
    // Cleared before the loop so that a start flagged during onStart survives for the next call.
    m_pendingStarts = false;
    // A copy: a first-run call may add behaviours, which rebuilds the list; those are marked pending and get their
    // first run at the next call.
    const std::vector<Behaviour*> list = behaviours();
    for (Behaviour* b : list) {
        if (b->m_created && !b->m_started) {
            // An inactive one gets its first run when activated again (createUnder marks it pending).
            if (b->object().activeInHierarchy()) {
                b->m_started = true;
                b->onStart();
            }
        }
    }
}

}  // namespace platform

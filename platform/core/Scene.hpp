#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Object.hpp"

namespace platform {

class Behaviour;

namespace detail {

/// One list a scene keeps of its components of one type (see Scene::components).
struct ComponentListBase {
    virtual ~ComponentListBase() = default;
    virtual bool holds(const Component& c) const = 0;
    virtual void rebuild(const Object& root) = 0;
    bool stale = true;
};

template <class T>
struct ComponentList final : ComponentListBase {
    std::vector<T*> items;
    bool holds(const Component& c) const override { return dynamic_cast<const T*>(&c) != nullptr; }
    void rebuild(const Object& root) override {
        items.clear();
        collect(root);
    }
    void collect(const Object& o) {
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const Object& c = *o.child(i);
            for (const auto& comp : c.components())
                if (auto* t = dynamic_cast<T*>(comp.get())) items.push_back(t);
            collect(c);
        }
    }
};

/// A process-wide number per component type asked for, the index of its list in every scene.
std::size_t newComponentListSlot();
template <class T>
std::size_t componentListSlot() {
    static const std::size_t slot = newComponentListSlot();
    return slot;
}

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace detail

/// A loaded scene: a tree of objects under an unnamed root, in scene-file order. Lookups by name and tag see
/// objects active in the hierarchy only and return the first in scene-file order; a miss returns null or an
/// empty list. Their answers are cached until a name, a tag, the tree or an active state changes. Owns the
/// per-renderer material copies made while it is loaded.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }

    /// The unnamed root; its children are the scene's top-level objects.
    Object& root() { return *m_root; }
    const Object& root() const { return *m_root; }

    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    /// Object at "/A/B/C", active or not; null when there is none.
    Object* findByPath(std::string_view path) const;
    /// Every object of that name, active or not (scripts use this to check that a name is unique).
    std::vector<Object*> findAllByName(std::string_view name) const;
    /// Visits every object depth first in scene-file order (inactive ones too); the root is not visited.
    void forEach(const std::function<void(Object&)>& fn) const;

    /// Behaviours in scene-file order (any state).
    const std::vector<Behaviour*>& behaviours();
    /// Every component of type T (or derived) in scene-file order, in any state. The scene keeps one list per type
    /// asked for: attaching a component marks the lists of its types stale, a change of the tree or an object
    /// gone marks every list stale, and the next call rebuilds what is stale (one walk of the tree); frames in
    /// between cost nothing. The reference stays valid until then: iterate a copy where the loop's calls may add
    /// components or objects.
    template <class T>
    const std::vector<T*>& components() const {
        const std::size_t slot = detail::componentListSlot<T>();
        if (slot >= m_lists.size()) m_lists.resize(slot + 1);
        auto& base = m_lists[slot];
        if (!base) base = std::make_unique<detail::ComponentList<T>>();
        auto& list = static_cast<detail::ComponentList<T>&>(*base);
        if (list.stale) {
            list.rebuild(*m_root);
            list.stale = false;
        }
        return list.items;
    }
    /// Changes whenever a component joins or leaves the scene (or the tree is built): a key for caches that
    /// game code keeps of components it found.
    std::uint64_t componentsRevision() const { return m_componentsRevision; }
    /// A copy of components<T>(), safe to iterate while calls change the scene.
    template <class T>
    std::vector<T*> componentsOfType() const {
        return components<T>();
    }

    /// A material copy owned by this scene (a renderer's own material).
    Material& makeMaterialCopy(const Material& source);

    /// Objects drawn between physics states (Transform::setInterpolated), in the order they were marked.
    const std::vector<Transform*>& interpolated() const { return m_interpolated; }
    void addInterpolated(Transform& t) { m_interpolated.push_back(&t); }

    /// True once the creation pass has begun: activation then calls hooks.
    bool live() const { return m_live; }

    // Used by the engine.
    /// Objects were added or the tree was built: every component list and lookup is stale.
    void markStructureChanged();
    /// A component joined an object of this scene: the lists of its types are stale.
    void noteComponentAdded(const Component& c);
    /// Components left the scene (their object is being destroyed).
    void noteComponentsRemoved();
    /// A name, a tag, the tree or an active state changed: the cached lookups are stale.
    void noteLookupChange() { ++m_lookupRevision; }
    void setLive(bool live) { m_live = live; }
    /// Creation calls for behaviours under `o` that are active in the hierarchy and not yet created.
    void createUnder(Object& o);
    /// First-run calls for created, active behaviours that have not had it; cheap when nothing is pending.
    void runPendingStarts();
    void notePendingStart() { m_pendingStarts = true; }

private:
    /// Lookup caches, valid while m_cacheRevision == m_lookupRevision (a miss is cached as null / empty).
    void syncLookupCaches() const;
    template <class Map>
    using Cache = std::unordered_map<std::string, Map, detail::StringHash, std::equal_to<>>;

    std::string m_name;
    int m_buildIndex;
    mutable std::vector<std::unique_ptr<detail::ComponentListBase>> m_lists;  ///< By componentListSlot.
    std::uint64_t m_lookupRevision = 0;
    std::uint64_t m_componentsRevision = 0;
    mutable std::uint64_t m_cacheRevision = ~std::uint64_t{0};
    mutable Cache<Object*> m_byName, m_byTag;
    mutable Cache<std::vector<Object*>> m_allByTag;
    std::unique_ptr<Object> m_root;
    std::vector<std::unique_ptr<Material>> m_materialCopies;
    std::vector<Transform*> m_interpolated;  ///< Objects live as long as the scene: never dangling.
    bool m_live = false;
    bool m_pendingStarts = false;
};

}  // namespace platform

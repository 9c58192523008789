#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Object.hpp"

namespace platform {

class Behaviour;

/// A loaded scene: a tree of objects under an unnamed root, in scene-file order. Lookups by name and tag see
/// objects active in the hierarchy only and return the first in scene-file order; a miss returns null or an
/// empty list. Owns the per-renderer material copies made while it is loaded.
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

    /// Behaviours in scene-file order (any state). Rebuilt lazily after the tree changes.
    const std::vector<Behaviour*>& behaviours();
    /// Every component of type T in scene-file order (any state).
    template <class T>
    std::vector<T*> componentsOfType() const {
        std::vector<T*> out;
        forEach([&](Object& o) {
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }

    /// A material copy owned by this scene (a renderer's own material).
    Material& makeMaterialCopy(const Material& source);

    /// Objects drawn between physics states (Transform::setInterpolated), in the order they were marked.
    const std::vector<Transform*>& interpolated() const { return m_interpolated; }
    void addInterpolated(Transform& t) { m_interpolated.push_back(&t); }

    /// True once the creation pass has begun: activation then calls hooks.
    bool live() const { return m_live; }

    // Used by the engine.
    void markStructureChanged() { m_behavioursDirty = true; }
    void setLive(bool live) { m_live = live; }
    /// Creation calls for behaviours under `o` that are active in the hierarchy and not yet created.
    void createUnder(Object& o);
    /// First-run calls for created, active behaviours that have not had it; cheap when nothing is pending.
    void runPendingStarts();
    void notePendingStart() { m_pendingStarts = true; }

private:
    std::string m_name;
    int m_buildIndex;
    std::unique_ptr<Object> m_root;
    std::vector<Behaviour*> m_behaviours;
    std::vector<std::unique_ptr<Material>> m_materialCopies;
    std::vector<Transform*> m_interpolated;  ///< Objects live as long as the scene: never dangling.
    bool m_behavioursDirty = true;
    bool m_live = false;
    bool m_pendingStarts = false;
};

}  // namespace platform

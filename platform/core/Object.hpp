#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

class Scene;

/// A scene object: name, one tag, its own active flag, a parent, ordered children, a transform and components.
/// Owned by its scene (children by their parent). Active in the hierarchy when it and all its parents are.
class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    /// Full path from the scene root, e.g. "/Garage/Cars/Niva".
    std::string path() const;

    bool activeSelf() const { return m_activeSelf; }
    /// Kept up to date by setActive and addChild: O(1).
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activating an object in a running scene gives its behaviours their creation call at once and their
    /// first-run call before the next frame; deactivating stops their calls.
    void setActive(bool active);

    Object* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    Object* child(std::size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    /// Direct child by name, or null.
    Object* findChild(std::string_view childName) const;
    /// A new child at the end of the children, with identity local transform.
    Object& addChild(std::string childName);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }

    /// Adds a component that this object owns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> component);

    /// First component of type T (or derived), or null.
    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// First component of type T on this object or its descendants (depth first), or null.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : m_children)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Scene;
    friend class SceneBuilder;
    void propagateActive(bool wasActive);
    /// Recomputes the cached hierarchy flag of this subtree from the parent's.
    void refreshActiveInHierarchy();

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;  ///< m_activeSelf and every parent's; cached, see refreshActiveInHierarchy.
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform{*this};
};

}  // namespace platform

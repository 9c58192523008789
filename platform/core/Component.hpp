#pragma once

#include <string_view>

namespace platform {

class Object;
class Transform;
class Scene;
struct TypeInfo;
/// Declares a component type's fields and operations (platform/core/Registry.hpp); a header that only
/// declares `describe` needs no more than this.
template <class T>
class Describer;

/// Anything attached to an object: engine components (camera, renderer, collider, widget...) and behaviours.
/// Owned by its object; dies with it.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *m_object; }
    /// On an object (a component made outside a scene, as a unit test may, is not).
    bool attached() const { return m_object != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    /// The registered type of this component (set when created through the registry).
    const TypeInfo* typeInfo() const { return m_type; }
    std::string_view typeName() const;

    /// Engine components: called after every field of the scene was set and every reference resolved, before any
    /// behaviour's creation call. Build caches here (meshes, bodies).
    virtual void onLoaded() {}
    /// Engine components: the object became active (true) or inactive (false) in the hierarchy.
    virtual void onActiveChanged(bool /*activeInHierarchy*/) {}

private:
    friend class Object;
    friend class Scene;
    friend class SceneBuilder;
    Object* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
};

}  // namespace platform

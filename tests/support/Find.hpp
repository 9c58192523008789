#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace testkit {

/// The object at `path` in `scene`; throws (failing the test with the path) when there is none.
inline platform::Object& objectAt(platform::Scene& scene, const std::string& path) {
    platform::Object* o = scene.findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

/// The component of type T on the object at `path`; throws when the object or the component is missing.
template <class T>
T& componentAt(platform::Scene& scene, const std::string& path) {
    T* c = objectAt(scene, path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
}

}  // namespace testkit

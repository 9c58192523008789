#include "platform/core/Object.hpp"

#include <cassert>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }

Object::Object(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

Object::~Object() {
    // Children first, then components, so a component never outlives what it points into on its own object.
    m_children.clear();
    if (!m_components.empty()) m_scene->noteComponentsRemoved();
    m_components.clear();
    m_scene->noteLookupChange();
}

void Object::setName(std::string name) {
    m_name = std::move(name);
    m_scene->noteLookupChange();
}

void Object::setTag(std::string tag) {
    m_tag = std::move(tag);
    m_scene->noteLookupChange();
}

std::string Object::path() const {
    if (!m_parent) return "";
    return m_parent->path() + "/" + m_name;
}

void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    const bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    propagateActive(wasActive);
}

void Object::refreshActiveInHierarchy() {
    const bool now = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    if (now == m_activeInHierarchy) return;  // the subtree below already agrees
    m_activeInHierarchy = now;
    for (const auto& ch : m_children) ch->refreshActiveInHierarchy();
}

void Object::propagateActive(bool wasActive) {
    // Every flag of the subtree first: the components told below see the new state everywhere.
    refreshActiveInHierarchy();
    const bool isActive = activeInHierarchy();
    if (wasActive == isActive) return;
    m_scene->noteLookupChange();
    // Tell engine components of the whole subtree whose state really changed.
    struct Walk {
        static void run(Object& o, bool state, bool isRoot) {
            // Below the object that changed, an inactive child's subtree stays inactive either way; the changed
            // object itself may be the one just switched off.
            if (!isRoot && !o.m_activeSelf) return;
            for (const auto& c : o.m_components) c->onActiveChanged(state);
            for (const auto& ch : o.m_children) run(*ch, state, false);
        }
    };
    Walk::run(*this, isActive, true);
    if (isActive && m_scene->live()) m_scene->createUnder(*this);
}

Object* Object::findChild(std::string_view childName) const {
    for (const auto& c : m_children)
        if (c->m_name == childName) return c.get();
    return nullptr;
}

Object& Object::addChild(std::string childName) {
    m_children.push_back(std::make_unique<Object>(*m_scene, std::move(childName)));
    Object& c = *m_children.back();
    c.m_parent = this;
    c.m_activeInHierarchy = m_activeInHierarchy;
    m_scene->noteLookupChange();  // no component yet: the component lists stay as they are
    return c;
}

void Object::attach(std::unique_ptr<Component> component) {
    assert(component && "attach needs a component");
    component->m_object = this;
    const bool isBehaviour = dynamic_cast<Behaviour*>(component.get()) != nullptr;
    m_scene->noteComponentAdded(*component);
    m_components.push_back(std::move(component));
    if (isBehaviour) {
        if (m_scene->live() && activeInHierarchy()) m_scene->createUnder(*this);
    }
}

}  // namespace platform

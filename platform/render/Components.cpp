#include "platform/core/Engine.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {

Camera* Camera::main() {
    Engine* e = Engine::current();
    if (!e || !e->scene()) return nullptr;
    Camera* found = nullptr;
    e->scene()->forEach([&](Object& o) {
        if (found || o.tag() != "MainCamera" || !o.activeInHierarchy()) return;
        if (auto* c = o.getComponent<Camera>(); c && c->enabled) found = c;
    });
    return found;
}

void Camera::describe(Describer<Camera>& d) {
    d.field("enabled", &Camera::enabled).field("depth", &Camera::depth).field("fieldOfView", &Camera::fieldOfView);
    d.field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
    d.field("clearFlags", &Camera::clearFlags).field("backgroundColor", &Camera::backgroundColor);
    d.field("viewportX", &Camera::viewportX).field("viewportY", &Camera::viewportY);
    d.field("viewportWidth", &Camera::viewportWidth).field("viewportHeight", &Camera::viewportHeight);
}

Material& Renderer::material() {
    if (!m_own) {
        static Material fallback("Default");
        m_own = &scene().makeMaterialCopy(m_shared ? *m_shared : fallback);
    }
    return *m_own;
}

void Renderer::describe(Describer<Renderer>& d) {
    d.field("enabled", &Renderer::enabled).field("castShadows", &Renderer::castShadows);
    d.field("material", &Renderer::m_shared);
}

void registerRender() {
    Registry& r = Registry::instance();
    r.add<Camera>("Camera");
    r.add<Renderer>("Renderer");
}

}  // namespace platform

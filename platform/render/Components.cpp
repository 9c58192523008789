/*
 * Connects the rendering components to scene data and to the running scene. Mesh shapes and axes
 * are turned from text into enum values and back, and the describe functions bind field names to
 * members, some with a numeric range. registerRender puts the component types in the shared
 * Registry under their names. Two functions work on live objects instead: one searches the current
 * scene for its main camera, the other gives a renderer a material of its own on first request.
 */
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/OnScreenControls.hpp"

namespace platform {

namespace {

struct ShapeName {
    MeshShape shape;
    const char* name;
};
// The one table behind both directions of MeshShape. A shape without an entry here is refused by
// read and comes out of get as an empty value. The list in read's error text is written by hand
// and has to follow this table.
constexpr ShapeName kShapes[] = {{MeshShape::Box, "box"},          {MeshShape::Cylinder, "cylinder"},
                                 {MeshShape::Wedge, "wedge"},      {MeshShape::Plane, "plane"},
                                 {MeshShape::Profile, "profile"},  {MeshShape::Rim, "rim"},
                                 {MeshShape::Vertices, "vertices"}};

}  // namespace

// The match is exact and case-sensitive: "box" gives MeshShape::Box, while "Box" falls through to
// the error. v is written only on a match, so a failed read keeps the value it had.
bool FieldTraits<MeshShape>::read(MeshShape& v, const Node& n, FieldReader&, std::string& e) {
    std::string s;
    if (!detail::readString(s, n, e)) return false;
    for (const auto& k : kShapes)
        if (s == k.name) {
            v = k.shape;
            return true;
        }
    e = "unknown mesh shape \"" + s + "\" (box, cylinder, wedge, plane, profile, rim, vertices)";
    return false;
}

FieldValue FieldTraits<MeshShape>::get(MeshShape v) {
    for (const auto& k : kShapes)
        if (v == k.shape) return std::string(k.name);
    // Reached only by a value that has no row in kShapes.
    return std::monostate{};
}

// Accepts just the three lower-case letters. MeshAxis::Default has no spelling here, so it remains
// only where the field is left unset. As with shapes, v is unchanged on failure.
bool FieldTraits<MeshAxis>::read(MeshAxis& v, const Node& n, FieldReader&, std::string& e) {
    std::string s;
    if (!detail::readString(s, n, e)) return false;
    if (s == "x") v = MeshAxis::X;
    else if (s == "y") v = MeshAxis::Y;
    else if (s == "z") v = MeshAxis::Z;
    else {
        e = "unknown axis \"" + s + "\" (x, y, z)";
        return false;
    }
    return true;
}

FieldValue FieldTraits<MeshAxis>::get(MeshAxis v) {
    switch (v) {
        case MeshAxis::X: return std::string("x");
        case MeshAxis::Y: return std::string("y");
        case MeshAxis::Z: return std::string("z");
        case MeshAxis::Default: break;
    }
    // Default comes back as an empty string, which keeps it apart from the three named axes.
    return std::string();
}

Camera* Camera::main() {
    Engine* e = Engine::current();
    // With no engine running or no scene loaded there is no main camera, so callers must be ready
    // for null.
    if (!e || !e->scene()) return nullptr;
    // The first object in scene order tagged MainCamera, active, whose (first) camera is enabled.
    for (Camera* c : e->scene()->components<Camera>()) {
        const Object& o = c->object();
        if (!c->enabled || o.tag() != "MainCamera" || !o.activeInHierarchy()) continue;
        // An enabled camera that is not the one its object returns is passed over, and the search
        // goes on with the next object.
        if (o.getComponent<Camera>() == c) return c;
    }
    return nullptr;
}

void Camera::describe(Describer<Camera>& d) {
    // A range call bounds the field named just before it in the chain, here fieldOfView alone.
    // Keep the two together when adding fields.
    d.field("enabled", &Camera::enabled)
        .field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .range(1, 179);
    d.field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
    d.field("clearFlags", &Camera::clearFlags).field("backgroundColor", &Camera::backgroundColor);
    d.field("viewportX", &Camera::viewportX).field("viewportY", &Camera::viewportY);
    d.field("viewportWidth", &Camera::viewportWidth).field("viewportHeight", &Camera::viewportHeight);
    d.field("targetTexture", &Camera::targetTexture);
}

// The first call copies the shared material into the scene and keeps the copy's address; later
// calls return that same copy. Changes made through it therefore stay with this renderer, and a
// later change of m_shared does not reach it.
Material& Renderer::material() {
    if (!m_own) {
        // One static default serves every renderer that has no shared material. It is copied, not
        // handed out, so no renderer can alter it for the others.
        static Material fallback("Default");
        m_own = &scene().makeMaterialCopy(m_shared ? *m_shared : fallback);
    }
    return *m_own;
}

void Renderer::describe(Describer<Renderer>& d) {
    d.field("enabled", &Renderer::enabled).field("castShadows", &Renderer::castShadows);
    // Bound to m_shared, not m_own: the described material is still the shared one after
    // material() has made a private copy.
    d.field("material", &Renderer::m_shared);
}

void Mesh::describe(Describer<Mesh>& d) {
    // Sizes in metres, counts of sides and spokes: the ranges the mesh builder draws (docs/scene-format.md).
    d.field("shape", &Mesh::shape).field("size", &Mesh::size).field("radius", &Mesh::radius).range(0, 10000);
    d.field("innerRadius", &Mesh::innerRadius).range(0, 10000).field("height", &Mesh::height).range(0, 10000);
    // Three segments is the smallest count that encloses an area; zero spokes is allowed.
    d.field("segments", &Mesh::segments).range(3, 256).field("spokes", &Mesh::spokes).range(0, 32);
    d.field("axis", &Mesh::axis).field("profile", &Mesh::profile);
    d.field("vertices", &Mesh::vertices).field("triangles", &Mesh::triangles).field("uvScale", &Mesh::uvScale);
    d.field("doubleSided", &Mesh::doubleSided);
}

void Environment::describe(Describer<Environment>& d) {
    d.field("sunEuler", &Environment::sunEuler).field("sunColor", &Environment::sunColor);
    d.field("sunIntensity", &Environment::sunIntensity).field("ambientSky", &Environment::ambientSky);
    d.field("ambientGround", &Environment::ambientGround).field("skyTop", &Environment::skyTop);
    d.field("skyHorizon", &Environment::skyHorizon).field("skyGround", &Environment::skyGround);
    d.field("fog", &Environment::fog).field("fogColor", &Environment::fogColor);
    d.field("fogStart", &Environment::fogStart).field("fogEnd", &Environment::fogEnd);
    d.field("shadowDistance", &Environment::shadowDistance);
}

void RenderTexture::describe(Describer<RenderTexture>& d) {
    // The lower bound of 1 rules out a texture without texels in either direction.
    d.field("width", &RenderTexture::width).range(1, 8192).field("height", &RenderTexture::height).range(1, 8192);
}

// Types are added to the process-wide Registry instance, and the on-screen controls are registered
// in the same call, so one call covers both.
void registerRender() {
    Registry& r = Registry::instance();
    r.add<Camera>("Camera");
    r.add<Renderer>("Renderer");
    r.add<Mesh>("Mesh");
    r.add<Environment>("Environment");
    r.add<RenderTexture>("RenderTexture");
    registerOnScreenControls();
}

}  // namespace platform

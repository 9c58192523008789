#include "driving/ToogleCamera.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"

namespace game {

namespace {

platform::Camera* cameraNamed(platform::Scene& scene, const char* name) {
    platform::Object* o = scene.find(name);
    return o ? o->getComponent<platform::Camera>() : nullptr;
}

}  // namespace

void ToogleCamera::onStart() {
    platform::Scene& s = scene();
    cam1 = cameraNamed(s, "Carbehindcamera");
    cam2 = cameraNamed(s, "CarInsideCamera");
    cam3 = cameraNamed(s, "carfrontcamera");
    // The vehicle controller switches "Carbehindcamera" on when it first runs.
    if (present(cam3, "ToogleCamera: the camera \"carfrontcamera\"")) cam3->enabled = false;
    if (present(cam2, "ToogleCamera: the camera \"CarInsideCamera\"")) cam2->enabled = false;
}

void ToogleCamera::change() {
    if (!present(cam1, "ToogleCamera: the camera \"Carbehindcamera\"") ||
        !present(cam2, "ToogleCamera: the camera \"CarInsideCamera\"") ||
        !present(cam3, "ToogleCamera: the camera \"carfrontcamera\""))
        return;
    // The first camera found on decides: leaving the inside view always lands behind the car; either outside
    // view goes inside.
    bool behind = false;
    bool inside = false;
    if (cam1->enabled) inside = true;
    else if (cam2->enabled) behind = true;
    else if (cam3->enabled) inside = true;
    else return;
    cam1->enabled = behind;
    cam2->enabled = inside;
    cam3->enabled = false;
}

void ToogleCamera::describe(platform::Describer<ToogleCamera>& d) {
    d.field("cam1", &ToogleCamera::cam1).field("cam2", &ToogleCamera::cam2).field("cam3", &ToogleCamera::cam3);
    d.op("change", &ToogleCamera::change);
}

}  // namespace game

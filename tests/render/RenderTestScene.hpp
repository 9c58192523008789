/*
 * Gives render tests a running engine on an empty scene, backed by a temporary folder of YAML
 * files that lasts as long as the TestScene. The constructor writes the files and starts the
 * engine, keeping any error for the test to check before it touches the scene. Objects are then
 * added in code, with camera and box building on add. keepPicture stands apart and saves a frame
 * for viewing.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Render.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Widgets.hpp"

namespace rendertest {

/// An engine on an empty scene, to which a test adds objects in code. Materials: red, green, blue, white,
/// grey (all lit) and "flatRed" (unlit).
class TestScene {
public:
    TestScene() {
        platform::registerUi();
        platform::registerRender();
        // The process id separates test programs running at the same time, and the counter
        // separates scenes within one program.
        m_dir = (std::filesystem::temp_directory_path() /
                 ("dg-render-" + std::to_string(::getpid()) + "-" + std::to_string(++counter())))
                    .string();
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_dir + "/materials.yaml")
            << "materials:\n  red: { color: [1, 0, 0, 1], smoothness: 0 }\n  green: { color: [0, 1, 0, 1] }\n"
               "  blue: { color: [0, 0, 1, 1] }\n  white: { color: [1, 1, 1, 1] }\n"
               "  grey: { color: [0.6, 0.6, 0.6, 1], smoothness: 0 }\n  flatRed: { color: [1, 0, 0, 1], unlit: true }\n";
        std::ofstream(m_dir + "/empty.yaml") << "scene: empty\nobjects: []\n";
        // The component types are registered and both files written and closed by now, so the
        // engine finds them when it starts.
        m_engine = std::make_unique<platform::Engine>(platform::EngineOptions{m_dir, {"empty"}, 1});
        m_error = m_engine->start();
    }
    ~TestScene() {
        // The engine goes first, while its folder still exists. The error_code form of remove_all
        // reports a failed removal without throwing out of the destructor.
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::string& startError() const { return m_error; }
    platform::Engine& engine() { return *m_engine; }
    // Valid only after a successful start, when startError() is empty; the scene pointer is not
    // checked.
    platform::Scene& scene() { return *m_engine->scene(); }
    const std::string& dir() const { return m_dir; }

    platform::Object& add(const std::string& name, platform::Vec3 position = {}, platform::Vec3 euler = {}) {
        platform::Object& o = scene().root().addChild(name);
        o.transform().localPosition = position;
        o.transform().setLocalEulerAngles(euler);
        return o;
    }
    /// A camera at `position` looking along +z (turned by `euler`), clearing to `background`.
    platform::Camera& camera(const std::string& name, platform::Vec3 position, float depth,
                             platform::Color background = {0, 0, 0, 1}, platform::Vec3 euler = {}) {
        platform::Camera& c = add(name, position, euler).addComponent<platform::Camera>();
        c.depth = depth;
        c.clearFlags = "color";
        c.backgroundColor = background;
        return c;
    }
    /// A box of `size` with material `material`.
    platform::Object& box(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                          const std::string& material) {
        platform::Object& o = add(name, position);
        platform::Mesh& m = o.addComponent<platform::Mesh>();
        m.shape = platform::MeshShape::Box;
        m.size = size;
        platform::Renderer& r = o.addComponent<platform::Renderer>();
        // `material` must be a name from the materials.yaml written by the constructor, such as
        // "grey".
        r.setSharedMaterial(m_engine->assets().find<platform::Material>(material));
        return o;
    }

private:
    static int& counter() {
        // One count serves the whole program, even though several test sources include this
        // header.
        static int n = 0;
        return n;
    }
    std::string m_dir;
    std::unique_ptr<platform::Engine> m_engine;
    std::string m_error;
};

/// Writes `image` as a PNG under $DG_TEST_PICTURES (when set), for a person to look at.
inline void keepPicture(const platform::Image& image, const std::string& name) {
    const char* dir = std::getenv("DG_TEST_PICTURES");
    // An empty value counts as unset; otherwise the path would begin at the root folder.
    if (!dir || !*dir) return;
    std::string error;
    // `error` is dropped, so a picture that cannot be written does not fail the test.
    platform::writeFileBytes(std::string(dir) + "/" + name + ".png", platform::encodePng(image), error);
}

}  // namespace rendertest

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Node.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

struct TypeInfo;

/// A parsed scene file with its prefab instances expanded, ready to be built into a Scene any number of times.
/// The format is documented in docs/scene-format.md.
class SceneFile {
public:
    struct ComponentDesc {
        const TypeInfo* type = nullptr;
        Node fields;       ///< Map of field name to value (the "type" key removed).
        std::string file;  ///< File the component was written in (a prefab's for prefab contents).
    };
    struct ObjectDesc {
        std::string name;
        std::string tag = "Untagged";
        bool active = true;
        Vec3 position;
        Vec3 euler;
        Vec3 scale = Vec3::one();
        std::vector<ComponentDesc> components;
        std::vector<ObjectDesc> children;
        std::string file;
        int line = 0;
        int column = 0;
    };

    /// Reads `scenesDir/<name>.yaml`; prefabs come from `scenesDir/prefabs/<prefab>.yaml`. Null with `error`
    /// ("file:line:column: object path: reason") when the file is bad.
    static std::unique_ptr<SceneFile> load(const std::string& scenesDir, const std::string& name, std::string& error);
    /// Same, from text (tests, fuzzing); `fileLabel` names it in messages.
    static std::unique_ptr<SceneFile> parse(const std::string& text, const std::string& fileLabel,
                                            const std::string& scenesDir, std::string& error);

    const std::string& name() const { return m_name; }
    const std::vector<ObjectDesc>& objects() const { return m_objects; }

    /// Creates the objects and components in `scene`, sets every field and resolves every reference and binding.
    /// Calls no behaviour hook. When `finish` is true, engine components get onLoaded. Returns an error
    /// message ("file:line:column: object path: reason") or empty.
    std::string build(Scene& scene, Assets& assets, bool finish = true) const;

private:
    std::string m_name;
    std::vector<ObjectDesc> m_objects;
};

/// Parses YAML text into a Node tree (keys unique, marks 1-based). Empty `error` on success.
Node parseYaml(const std::string& text, const std::string& fileLabel, std::string& error);
/// Reads a whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

/// Starts one prefab prefetch worker running `work`, or throws std::system_error when no thread can be had.
using PrefetchWorkerStarter = std::thread (*)(std::function<void()> work);
/// Replaces how the scene parser starts its prefab prefetch workers and returns the one before. Null means no
/// workers: every prefab is parsed in place when the scene reaches it (the default where the build has no
/// threads). Tests use it to stand in for a system that refuses threads.
PrefetchWorkerStarter setPrefetchWorkerStarter(PrefetchWorkerStarter starter);

}  // namespace platform

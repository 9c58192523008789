/*
 * Holds the named assets and fills in materials from a YAML file. Names are looked up by a linear
 * search and kept unique across all kinds of asset, so a material cannot take the name of, say, a
 * clip.
 */
#include "platform/core/Asset.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"

namespace platform {

Asset* Assets::find(std::string_view name) const {
    for (const auto& a : m_assets)
        if (a->name() == name) return a.get();
    return nullptr;
}

Asset* Assets::add(std::unique_ptr<Asset> asset) {
    // On a duplicate name the rejected asset is destroyed on return, because this function owns
    // it. The pointer passed in must not be null.
    if (find(asset->name())) return nullptr;
    m_assets.push_back(std::move(asset));
    return m_assets.back().get();
}

// Materials are applied one by one in file order, and the first error ends the load. Those before
// it keep their new values; the faulty one is not applied.
std::string Assets::loadMaterials(const std::string& file) {
    std::string text;
    if (!readTextFile(file, text)) return file + ": cannot read the materials file";
    std::string err;
    const Node root = parseYaml(text, file, err);
    if (!err.empty()) return err;
    auto at = [&](const Node& n, const std::string& why) {
        return file + ":" + std::to_string(n.line) + ":" + std::to_string(n.column) + ": " + why;
    };
    const Node* list = root.isMap() ? root.get("materials") : nullptr;
    if (!list || !list->isMap() || root.entries.size() != 1)
        return at(root, "a materials file is a map with one key, materials: {NAME: {color: [r, g, b, a], ...}}");
    for (const auto& [name, props] : list->entries) {
        if (!props.isMap()) return at(props, "material \"" + name + "\" must be a map of properties");
        // Properties are read into a fresh material first, so a bad one leaves the existing
        // material untouched. Properties the file omits go back to their defaults on a reload.
        Material fresh(name);
        for (const auto& [k, v] : props.entries) {
            std::string e;
            bool ok = true;
            // Fills r and the three floats after it, so Color must keep its four components in a
            // row.
            if (k == "color") ok = detail::readFloats(&fresh.color.r, 4, v, e);
            else if (k == "emission") ok = detail::readFloats(&fresh.emission.r, 4, v, e);
            else if (k == "texture") ok = detail::readString(fresh.texture, v, e);
            else if (k == "smoothness") ok = detail::readFloat(fresh.smoothness, v, e);
            else if (k == "metallic") ok = detail::readFloat(fresh.metallic, v, e);
            else if (k == "unlit") ok = detail::readBool(fresh.unlit, v, e);
            else
                return at(v, "material \"" + name + "\": unknown property \"" + k +
                                 "\" (color, emission, texture, smoothness, metallic, unlit)");
            if (!ok) return at(v, "material \"" + name + "\": " + k + ": " + e);
        }
        Asset* existing = find(name);
        if (existing) {
            auto* m = dynamic_cast<Material*>(existing);
            if (!m) return at(props, "\"" + name + "\" is already an asset of another kind");
            m->copyFrom(fresh);
        } else {
            auto m = std::make_unique<Material>(name);
            m->copyFrom(fresh);
            // Needs no duplicate check: find has just returned null for this name.
            m_assets.push_back(std::move(m));
        }
    }
    return {};
}

}  // namespace platform

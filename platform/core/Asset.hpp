#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace platform {

/// A program-wide asset referred to by name from scene files (materials, sound clips, fonts).
class Asset {
public:
    explicit Asset(std::string name) : m_name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

/// Surface look shared by every renderer that uses it. Setting the colour of a shared material changes every
/// renderer showing it; a renderer's own copy (Renderer::material()) is a separate Material owned by its scene.
class Material final : public Asset {
public:
    using Asset::Asset;

    Color color = Color::white();     ///< Base colour, RGBA 0..1.
    std::string texture;              ///< Texture name (generated or file under assets/), empty for none.
    float smoothness = 0.3f;          ///< 0 matte .. 1 mirror-like highlight.
    float metallic = 0.0f;            ///< 0 paint/plastic .. 1 bare metal.
    Color emission = Color::black();  ///< Added light, RGB 0..1 (lamps).
    bool unlit = false;               ///< Drawn in its colour without lighting (sky, UI-like signs).

    /// Copies every property but the name.
    void copyFrom(const Material& o) {
        color = o.color;
        texture = o.texture;
        smoothness = o.smoothness;
        metallic = o.metallic;
        emission = o.emission;
        unlit = o.unlit;
    }
};

/// The program-wide assets, kept across scene loads. Materials come from scenes/materials.yaml; other modules
/// add their own kinds (audio clips) at start-up.
class Assets {
public:
    Asset* find(std::string_view name) const;
    template <class T>
    T* find(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }
    /// Adds an asset; an existing asset of that name is kept and the new one returned null (names are unique).
    Asset* add(std::unique_ptr<Asset> asset);
    const std::vector<std::unique_ptr<Asset>>& all() const { return m_assets; }

    /// Reads scenes/materials.yaml-style text: a map of material name to properties. A material that already
    /// exists gets its properties reset in place (references to it stay valid). Returns an error message, or
    /// empty on success.
    std::string loadMaterials(const std::string& file);

private:
    std::vector<std::unique_ptr<Asset>> m_assets;
};

/// The assets of the running game.
Assets& assets();

}  // namespace platform

#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Component.hpp"

namespace platform {

/// Draws its object's mesh with a material. The shared material is a program-wide asset (changing its colour
/// changes every renderer using it); material() gives this renderer its own copy, made the first time it is
/// asked for and owned by the scene.
class Renderer final : public Component {
public:
    bool enabled = true;
    bool castShadows = true;

    Material* sharedMaterial() const { return m_shared; }
    /// Shows another material asset (drops this renderer's own copy, if any).
    void setSharedMaterial(Material* m) {
        m_shared = m;
        m_own = nullptr;
    }
    /// This renderer's own material, copied from the shared one at the first call.
    Material& material();
    /// What is drawn: the own copy when there is one, else the shared material (may be null).
    Material* shownMaterial() const { return m_own ? m_own : m_shared; }

    static void describe(Describer<Renderer>& d);

private:
    Material* m_shared = nullptr;
    Material* m_own = nullptr;
};

}  // namespace platform

#pragma once

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"

namespace game {

enum class Paint;

/// The paint tool's five paint buttons: each paints the current car's body at once and makes that paint the
/// car's only selected one (in memory; leaving customize mode writes it through). The price tag shows while
/// the previewed paint is not owned; white is free.
class ColorChanger final : public platform::Behaviour {
public:
    platform::Object* ColorPrice = nullptr;      ///< Paint price tag.
    platform::Material* materialNiva = nullptr;  ///< The Niva's shared body paint.
    platform::Material* material = nullptr;      ///< The VAZ-2107's shared body paint.

    void red();
    void black();
    void green();
    void yellow();
    void white();

    static void describe(platform::Describer<ColorChanger>& d);

private:
    /// Colours and selects `p` on the current car (0 or 1; any other index does nothing here). False when the
    /// car index is neither.
    bool select(Paint p);
    void preview(Paint p);
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/ui/Input.hpp"

namespace platform {

/// Delivers widget events in the input phase of a frame: events queued by the window's pointer handling or by
/// a script run there, in order, so bound operations always run at the same point of the frame. Also ramps the
/// input axes. The drawing of widgets is the renderer's; this system is the same in headless runs.
class UiSystem : public System {
public:
    /// Runs `event` in the next input phase.
    void queue(std::function<void()> event) { m_queue.push_back(std::move(event)); }
    void input(Scene& scene) override;
    void onSceneBuilt(Scene& scene) override;
    void onSceneUnloading(Scene&) override {
        m_queue.clear();
        m_shortcuts.clear();
    }

private:
    std::vector<std::function<void()>> m_queue;
    struct Shortcut {
        class Button* button;
        Key key;
        bool holding;  ///< The key pressed the button and has not let it go yet.
    };
    std::vector<Shortcut> m_shortcuts;  ///< Buttons of the scene with a keyboard shortcut.
    /// Sets the keyed widget texts again when the language (or the catalogue) changed since the last time.
    void followLanguage(Scene& scene);
    std::uint64_t m_textsGeneration = 0;  ///< Catalogue generation the scene's keyed texts show.
};

}  // namespace platform

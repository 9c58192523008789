#include "platform/ui/UiSystem.hpp"

#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform {

void UiSystem::onSceneBuilt(Scene& scene) {
    m_shortcuts.clear();
    for (Button* b : scene.componentsOfType<Button>())
        if (!b->shortcut.empty()) m_shortcuts.push_back(b);
}

void UiSystem::input(Scene&) {
    Input& in = platform::input();
    in.update(engine().time().frameSeconds);
    // A shortcut key holds its button like a finger: down with the key, up (over the button) with it.
    for (Button* b : m_shortcuts) {
        const Key k = *keyFromName(b->shortcut);
        if (in.keyHeld(k) && !b->pressed) {
            m_queue.push_back([b] { b->press(); });
        } else if (!in.keyHeld(k) && b->pressed) {
            m_queue.push_back([b] { b->release(true); });
        }
    }
    std::vector<std::function<void()>> events;
    events.swap(m_queue);
    for (auto& e : events) {
        e();
        // A scene load requested by an event ends the frame's work on the old scene's widgets.
        if (engine().loadPending()) break;
    }
}

}  // namespace platform

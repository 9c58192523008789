#include "platform/ui/UiSystem.hpp"

#include "platform/core/Messages.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform {

void UiSystem::followLanguage(Scene& scene) {
    if (messages().generation() == m_textsGeneration) return;
    m_textsGeneration = messages().generation();
    applyTextKeys(scene);
}

void UiSystem::onSceneBuilt(Scene& scene) {
    // Before any behaviour runs: a behaviour that reads a label's text at creation or first run sees the text in
    // the player's language.
    m_textsGeneration = 0;
    followLanguage(scene);
    m_shortcuts.clear();
    for (Button* b : scene.componentsOfType<Button>())
        if (auto key = keyFromName(b->shortcut)) m_shortcuts.push_back({b, *key, false});
}

void UiSystem::input(Scene& scene) {
    followLanguage(scene);  // a language chosen between frames (a script's call)
    Input& in = platform::input();
    in.update(engine().time().frameSeconds);
    // A shortcut key holds its button like a finger: down with the key, up (over the button) with it.
    // Only a press the key made is released by the key: a finger or a script may hold the button meanwhile.
    for (Shortcut& s : m_shortcuts) {
        const bool down = in.keyHeld(s.key);
        if (down && !s.holding && !s.button->pressed) {
            s.holding = true;
            m_queue.push_back([b = s.button] { b->press(); });
        } else if (!down && s.holding) {
            s.holding = false;
            m_queue.push_back([b = s.button] { b->release(true); });
        }
    }
    std::vector<std::function<void()>> events;
    events.swap(m_queue);
    for (auto& e : events) {
        e();
        // A scene load requested by an event ends the frame's work on the old scene's widgets.
        if (engine().loadPending()) break;
    }
    // A language chosen by this frame's events shows in this frame.
    if (!engine().loadPending()) followLanguage(scene);
}

}  // namespace platform

#include "platform/ui/UiSystem.hpp"

#include "platform/ui/Input.hpp"

namespace platform {

void UiSystem::input(Scene&) {
    platform::input().update(engine().time().frameSeconds);
    std::vector<std::function<void()>> events;
    events.swap(m_queue);
    for (auto& e : events) {
        e();
        // A scene load requested by an event ends the frame's work on the old scene's widgets.
        if (engine().loadPending()) break;
    }
}

}  // namespace platform

/*
 * Queues routines and repeating timers on a behaviour; nothing runs here, the calls only add to or
 * clear its lists.
 */
#include "platform/core/Behaviour.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

void Behaviour::startRoutine(Routine routine) {
    if (!routine.done()) m_routines.push_back(std::move(routine));
}

void Behaviour::invokeRepeating(const std::string& op, float delaySeconds, float periodSeconds) {
    const TypeInfo* t = typeInfo();
    const OpInfo* info = t ? t->op(op) : nullptr;
    if (!info || info->arg != OpArg::Kind::None) {
        logLine("game", std::string("invokeRepeating: ") + std::string(typeName()) + " has no operation \"" + op +
                            "\" without argument; the timer is not started");
        return;
    }
    // A period of 0 or less would never move the due time forward, so the physics step replaces
    // it.
    if (periodSeconds <= 0.0f) periodSeconds = Time::kPhysicsStepSeconds;
    // The due time is absolute: a 2 s delay requested at 10 s gives 12.
    m_timers.push_back({op, time().time + delaySeconds, periodSeconds});
}

void Behaviour::cancelInvoke() { m_timers.clear(); }

}  // namespace platform

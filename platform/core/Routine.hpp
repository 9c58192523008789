#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::co
#else
// libc++ 13 (the browser build's toolchain) has coroutines only in their pre-standard header.
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::co
#endif

namespace platform {

/// A resumable routine: a C++20 coroutine that waits seconds of game time between its steps.
/// Its first step runs at once, when the routine function is called; `co_await waitSeconds(s)` suspends it and
/// the frame loop resumes it in the timers-and-routines phase of the first frame at which s seconds have passed.
/// Hand it to Behaviour::startRoutine; it is destroyed with its behaviour (that is, with its object) and is
/// paused while the object is inactive.
class Routine {
public:
    struct promise_type {
        double wakeTime = 0.0;             ///< Game time, s, at which the routine is due again.
        std::uint64_t suspendedFrame = 0;  ///< Frame count when it last waited: it resumes in a later frame.
        Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
        co::suspend_never initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    /// Due in the frame `frame` at game time `now`, s: its wait has run out and it did not wait in this frame.
    bool dueAt(double now, std::uint64_t frame) const {
        return !done() && m_handle.promise().wakeTime <= now + 1e-9 && m_handle.promise().suspendedFrame < frame;
    }
    void resume() {
        if (!done()) m_handle.resume();
    }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Current game time, s, and frame count, as the frame loop sees them (defined by the loop).
double routineClock();
std::uint64_t routineFrame();

/// Awaitable: `co_await waitSeconds(0.5)` resumes the routine 0.5 s of game time later (at the earliest in the
/// next frame, even for 0).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = routineClock() + seconds;
        h.promise().suspendedFrame = routineFrame();
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }

}  // namespace platform

// Routine: a C++20 coroutine run by the engine across frames, with the waits it can co_await.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace eng {

class RoutineScheduler;

// The return type of a waiting routine. It starts suspended; Behaviour::StartRoutine runs it up
// to its first wait. Awaiting another Routine runs that one as a nested routine: the caller
// resumes, in the same frame, when it ends.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Nested routine.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine for StopRoutine; a default one is "not started".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Resumes on the next frame (also while the time scale is 0).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of game time have passed (never while the time scale is 0).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of real time have passed, whatever the time scale.
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Goes straight on when the predicate already holds; else checks it once per frame.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after every update and late update.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace eng

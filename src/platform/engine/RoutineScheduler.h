// RoutineScheduler: runs the waiting routines of a World's behaviours, in start order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace eng {

class Behaviour;

// Internal to the engine: behaviours reach it through StartRoutine / StopRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. `owner` must outlive the routine (behaviours
    // stop theirs when they are disabled by deactivation or destroyed).
    RoutineHandle Start(const Behaviour* owner, Routine routine);
    // A routine stopped while it is running finishes its current step and never resumes.
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Frame phases: the ordinary waits after the updates, EndOfFrame ones at the end.
    void RunFrameWaits();
    void RunEndOfFrame();

    enum class Wait { None, Frame, GameTime, RealTime, Predicate, EndOfFrame, Child };
    struct Task {
        std::uint64_t id = 0;
        const Behaviour* owner = nullptr;
        std::vector<Routine::Handle> stack;  // innermost nested routine last
        Wait wait = Wait::None;
        std::int64_t frame = 0;  // the frame the wait began in
        double until = 0;
        std::function<bool()> predicate;
        bool running = false;
        bool done = false;
    };
    // The task being stepped; awaitables record their wait on it.
    static Task* Current();

private:
    void Run(Task& task);
    static void DestroyFrames(Task& task);
    bool Ready(const Task& task) const;
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::uint64_t nextId_ = 1;
};

}  // namespace eng

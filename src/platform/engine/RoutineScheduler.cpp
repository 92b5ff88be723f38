/*
 * Steps coroutines across frames. Run resumes the innermost routine of a task; a co_await on one
 * of the engine's waits calls an await_suspend here, which finds the task through g_current and
 * records the kind of wait, with the frame and due time where they matter. Control then returns to
 * Run, which goes straight into a nested routine or leaves the task for RunFrameWaits or
 * RunEndOfFrame to resume. Stopped and finished tasks are marked done and stay in tasks_ until
 * Sweep erases them while no routine is on the stack.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace eng {
namespace {

// Game and real time are sums of frame deltas; this keeps 60 steps of 1/60 s equal to 1 s.
constexpr double kTimeEpsilon = 1e-7;

RoutineScheduler::Task* g_current = nullptr;

RoutineScheduler::Task* CurrentOrLog() {
    if (!g_current)
        Log::Error("Routine: a wait was awaited outside a running routine");
    return g_current;
}

void SetWait(RoutineScheduler::Wait wait, std::int64_t frame, double until) {
    if (auto* t = CurrentOrLog()) {
        t->wait = wait;
        t->frame = frame;
        t->until = until;
    }
}

// Awaitables need the clock of the scheduler that runs them; set while a task is stepped.
const Time* g_time = nullptr;

}  // namespace

void Routine::await_suspend(std::coroutine_handle<>) noexcept {
    if (auto* t = CurrentOrLog()) {
        // The task takes over the coroutine frame, so the awaited Routine no longer destroys it;
        // Run sees Child and resumes this new top of the stack at once.
        t->stack.push_back(Release());
        t->wait = RoutineScheduler::Wait::Child;
    }
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept {
    SetWait(RoutineScheduler::Wait::Frame, g_time ? g_time->FrameCount() : 0, 0);
}

void Seconds::await_suspend(std::coroutine_handle<>) const noexcept {
    // At game time 2.0 a wait of 0.5 is due at 2.5. A wait of 0 still lasts until a later frame,
    // because Ready compares the frame too.
    SetWait(RoutineScheduler::Wait::GameTime, g_time ? g_time->FrameCount() : 0,
            (g_time ? g_time->GameTime() : 0) + seconds);
}

void RealSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
    SetWait(RoutineScheduler::Wait::RealTime, g_time ? g_time->FrameCount() : 0,
            (g_time ? g_time->RealTime() : 0) + seconds);
}

void Until::await_suspend(std::coroutine_handle<>) noexcept {
    SetWait(RoutineScheduler::Wait::Predicate, g_time ? g_time->FrameCount() : 0, 0);
    if (g_current)
        g_current->predicate = std::move(predicate);
}

void EndOfFrame::await_suspend(std::coroutine_handle<>) const noexcept {
    SetWait(RoutineScheduler::Wait::EndOfFrame, g_time ? g_time->FrameCount() : 0, 0);
}

RoutineScheduler::Task* RoutineScheduler::Current() {
    return g_current;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        DestroyFrames(*t);
}

RoutineHandle RoutineScheduler::Start(const Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->owner = owner;
    task->stack.push_back(h);
    // This reference stays valid if the step starts other routines and tasks_ grows, because the
    // vector holds pointers to the tasks.
    Task& t = *task;
    tasks_.push_back(std::move(task));
    Run(t);
    return RoutineHandle{t.id};
}

void RoutineScheduler::Run(Task& t) {
    // Steps nest when a routine starts another; restoring these afterwards lets the outer
    // routine's next wait land on its own task.
    Task* prevTask = g_current;
    const Time* prevTime = g_time;
    g_current = &t;
    g_time = &time_;
    t.running = true;
    while (!t.done) {
        Routine::Handle h = t.stack.back();
        t.wait = Wait::None;
        h.resume();
        // The final suspend keeps the frame alive after the body ends, so the promise can still be
        // read. An exception in a nested routine ends the whole task; its caller is not resumed.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine: ended by an exception: {}", e.what());
            } catch (...) {
                Log::Error("Routine: ended by an unknown exception");
            }
            t.done = true;
            break;
        }
        if (t.done)
            break;  // stopped during its own step
        if (h.done()) {
            h.destroy();
            t.stack.pop_back();
            if (t.stack.empty())
                t.done = true;
            continue;  // the caller of a nested routine goes on in the same frame
        }
        if (t.wait != Wait::Child)
            break;
    }
    t.running = false;
    g_current = prevTask;
    g_time = prevTime;
    if (t.done)
        DestroyFrames(t);
}

void RoutineScheduler::DestroyFrames(Task& t) {
    // Innermost first, since a nested frame may refer to locals of the routine awaiting it.
    while (!t.stack.empty()) {
        t.stack.back().destroy();
        t.stack.pop_back();
    }
    t.predicate = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    for (auto& t : tasks_) {
        if (t->id != handle.id || t->done)
            continue;
        t->done = true;
        // A coroutine must not be destroyed while it executes; Run frees the frames once the step
        // returns.
        if (!t->running)
            DestroyFrames(*t);
        return;
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& t : tasks_) {
        if (t->owner != owner || t->done)
            continue;
        t->done = true;
        if (!t->running)
            DestroyFrames(*t);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // Ids start at 1, so a default handle matches no task.
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& t) { return t->id == handle.id && !t->done; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->done; }));
}

bool RoutineScheduler::Ready(const Task& t) const {
    // A wait begun in frame 10 is ready in frame 11 at the earliest, even if its time or predicate
    // is already met.
    if (t.done || t.running || time_.FrameCount() <= t.frame)
        return false;
    switch (t.wait) {
        case Wait::Frame:
            return true;
        case Wait::GameTime:
            return time_.GameTime() + kTimeEpsilon >= t.until;
        case Wait::RealTime:
            return time_.RealTime() + kTimeEpsilon >= t.until;
        case Wait::Predicate:
            return t.predicate && t.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::RunFrameWaits() {
    // Routines started during this pass already ran their first step; they wait a frame.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Task& t = *tasks_[i];
        if (Ready(t))
            Run(t);
    }
    Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Task& t = *tasks_[i];
        // No frame check here: a wait recorded earlier in this frame is meant to end in it. A task
        // that waits again during the pass is not revisited, so it resumes in the next one.
        if (!t.done && !t.running && t.wait == Wait::EndOfFrame)
            Run(t);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (g_current)
        return;  // a routine is on the stack; its task must stay put
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const auto& t) { return t->done && !t->running; }),
                 tasks_.end());
}

}  // namespace eng

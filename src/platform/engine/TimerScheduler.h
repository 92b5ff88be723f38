// TimerScheduler: the named game-time timers (Invoke / InvokeRepeating) of a World's behaviours.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Time.h"

namespace eng {

class Behaviour;

// Internal to the engine: behaviours reach it through Invoke / CancelInvoke. Timers keep running
// while their behaviour is disabled or inactive and end when it is destroyed.
class TimerScheduler {
public:
    explicit TimerScheduler(const Time& time) : time_(time) {}

    void Invoke(const Behaviour* owner, std::string name, double delay, std::function<void()> fn);
    // `every` must be positive; a repeating timer fires at most once per frame and keeps its
    // cadence (the next due time is the last due time plus `every`).
    void InvokeRepeating(const Behaviour* owner, std::string name, double first, double every,
                         std::function<void()> fn);
    void Cancel(const Behaviour* owner, std::string_view name);
    void CancelAll(const Behaviour* owner);
    bool IsInvoking(const Behaviour* owner, std::string_view name) const;
    bool IsInvoking(const Behaviour* owner) const;
    std::size_t Count() const;

    // Fires, in due order, the timers due by now that existed when the pass began.
    void Run();

private:
    struct Entry {
        const Behaviour* owner;
        std::string name;
        double due;
        double period;  // 0 for a one-shot timer
        std::function<void()> fn;
        std::uint64_t seq;
        bool cancelled = false;
    };
    void Add(const Behaviour* owner, std::string name, double due, double period,
             std::function<void()> fn);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> due_;  // scratch, kept to avoid allocating every frame
    std::uint64_t nextSeq_ = 0;
    int running_ = 0;
};

}  // namespace eng

/*
 * Keeps named timers per owner and calls those whose game time has come. Invoke and
 * InvokeRepeating check their times and pass an absolute due time to Add; Run collects the due
 * entries, sorts them and calls them. Cancelling only marks an entry, and Run erases marked ones
 * after its calls, so the pointers in due_ stay valid while callbacks add or cancel timers.
 */
#include "platform/engine/TimerScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace eng {
namespace {
constexpr double kTimeEpsilon = 1e-7;
}

void TimerScheduler::Add(const Behaviour* owner, std::string name, double due, double period,
                         std::function<void()> fn) {
    if (!fn) {
        Log::Error("Timer '{}': no function to call", name);
        return;
    }
    entries_.push_back(std::make_unique<Entry>(
        Entry{owner, std::move(name), due, period, std::move(fn), nextSeq_++}));
}

void TimerScheduler::Invoke(const Behaviour* owner, std::string name, double delay,
                            std::function<void()> fn) {
    if (!std::isfinite(delay)) {
        Log::Error("Timer '{}': refused delay {}", name, delay);
        return;
    }
    // A negative delay counts as 0, so the timer is due at the next Run.
    Add(owner, std::move(name), time_.GameTime() + std::max(0.0, delay), 0, std::move(fn));
}

void TimerScheduler::InvokeRepeating(const Behaviour* owner, std::string name, double first,
                                     double every, std::function<void()> fn) {
    if (!std::isfinite(first) || !std::isfinite(every) || every <= 0) {
        Log::Error("Timer '{}': refused repeat every {} s after {} s", name, every, first);
        return;
    }
    Add(owner, std::move(name), time_.GameTime() + std::max(0.0, first), every, std::move(fn));
}

void TimerScheduler::Cancel(const Behaviour* owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e->owner == owner && e->name == name)
            e->cancelled = true;
    }
}

void TimerScheduler::CancelAll(const Behaviour* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner)
            e->cancelled = true;
    }
}

bool TimerScheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return !e->cancelled && e->owner == owner && e->name == name;
    });
}

bool TimerScheduler::IsInvoking(const Behaviour* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->cancelled && e->owner == owner; });
}

std::size_t TimerScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->cancelled; }));
}

void TimerScheduler::Run() {
    // The margin absorbs rounding in summed frame deltas: a timer due at 1.0 still fires when the
    // clock reads 0.99999999.
    const double now = time_.GameTime() + kTimeEpsilon;
    due_.clear();
    for (auto& e : entries_) {
        if (!e->cancelled && e->due <= now)
            due_.push_back(e.get());
    }
    if (!due_.empty()) {
        // Timers due at the same time run in the order they were added.
        std::sort(due_.begin(), due_.end(), [](const Entry* a, const Entry* b) {
            return a->due != b->due ? a->due < b->due : a->seq < b->seq;
        });
        ++running_;
        for (Entry* e : due_) {
            if (e->cancelled)
                continue;  // cancelled by an earlier callback of this pass
            if (e->period > 0) {
                // Counts from the due time, not from now, so repeats do not drift. A late timer
                // fires once per pass: due 1.0, period 0.5 and clock 2.2 give a new due time of
                // 1.5, which fires on the next pass.
                e->due += e->period;
            } else {
                // Marked before the call, so this timer no longer counts in IsInvoking while its
                // callback runs, and a callback that schedules itself again adds a fresh entry.
                e->cancelled = true;
            }
            // Entries are only erased after the pass, so a callback may cancel its own timer.
            e->fn();
        }
        --running_;
    }
    if (running_ == 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const auto& e) { return e->cancelled; }),
                       entries_.end());
    }
}

}  // namespace eng

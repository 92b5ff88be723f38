/*
 * Counts whole seconds down on the shared TimerHost and writes them to a text. CountDown sets the
 * number and starts Run on the host; Run lowers it, calls Show and waits for the next deadline.
 * StopCountDown either ends that routine or raises isStop, which Run polls. The number, the pause
 * flag and the routine handle are shared by all of these, so CountDown resets them before a new
 * routine starts.
 */
#include "game/progress/Timer.h"

#include <array>

#include <fmt/format.h>

#include "game/progress/TimerHost.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::array<eng::EnumName<TimerType>, 3> kTypeNames{{
    {"hour", TimerType::hour},
    {"minute", TimerType::minute},
    {"second", TimerType::second},
}};

}  // namespace

// The leading unit is not wrapped: 90000 as hour gives "25:00:00", and 3725 as minute gives
// "62:05".
std::string Timer::Format(TimerType type, int seconds) {
    const int s = seconds < 0 ? 0 : seconds;
    switch (type) {
        case TimerType::hour:
            return fmt::format("{:02}:{:02}:{:02}", s / 3600, s % 3600 / 60, s % 60);
        case TimerType::minute:
            return fmt::format("{:02}:{:02}", s / 60, s % 60);
        case TimerType::second:
            break;
    }
    return std::to_string(s);
}

bool Timer::CountDown(int second, const std::function<void(bool finished)>& finish) {
    currentSecond_ = second;
    StopCountDown(true);
    // A pause left over from the previous countdown would otherwise hold the new one after its
    // first second.
    isStop = false;
    if (finish)
        finish(currentSecond_ <= 0);
    Show();
    if (currentSecond_ <= 0)
        return true;
    TimerHost& host = TimerHost::In(GetWorld());
    routine_ = host.StartRoutine(Run(eng::Ref<Timer>(this)));
    host_ = &host;
    return static_cast<bool>(routine_);
}

void Timer::StopCountDown(bool completely) {
    if (!completely) {
        isStop = true;
        return;
    }
    if (TimerHost* host = host_.Get(); host && routine_)
        host->StopRoutine(routine_);
    routine_ = {};
}

bool Timer::IsCounting() const {
    const TimerHost* host = host_.Get();
    return host && routine_ && host->IsRoutineRunning(routine_);
}

void Timer::Show() {
    if (!countDownText)
        countDownText = gameObject().GetComponent<eng::ui::Text>();
    if (eng::ui::Text* text = countDownText.Get())
        text->text = Format(type, currentSecond_);
}

// Static over a Ref: the routine lives on the host and must not touch a Timer that is gone. Each
// second is waited for against a deadline, so frame rounding never lets the display drift from
// the clock it stands for.
eng::Routine Timer::Run(eng::Ref<Timer> self) {
    const eng::Time& time = self->GetTime();
    double next = time.RealTime();
    while (Timer* t = self.Get()) {
        if (t->currentSecond_ <= 0)
            co_return;
        // From 3 the text shows 2 at the start, 1 after one second and 0 after two; completion
        // comes after the third wait, so the final 0 stays up for a full second.
        --t->currentSecond_;
        t->Show();
        next += 1;
        co_await eng::Until([&time, next] { return time.RealTime() >= next - 1e-6; });
        // A pause is noticed only once the current second has run out. If that is at 5.0 and the
        // count resumes at 9.0, the deadline moves on by 4, so the following second ends at 10.0
        // instead of several seconds being dropped at once.
        if (self && self->isStop) {
            const double pausedAt = time.RealTime();
            while (self && self->isStop)
                co_await eng::NextFrame{};
            next += time.RealTime() - pausedAt;
        }
        // The Timer may have been destroyed during the wait, so the pointer from before it cannot
        // be reused.
        t = self.Get();
        if (!t)
            co_return;
        if (t->currentSecond_ <= 0) {
            // Cleared before the actions run: an action that calls CountDown would otherwise stop
            // the very routine that is executing it.
            t->routine_ = {};
            // A copy: an action may restart this timer, which may add or clear actions.
            const auto actions = t->onCountDownComplete;
            for (const auto& action : actions) {
                if (action)
                    action();
            }
            co_return;
        }
    }
}

void Timer::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Fields().Optional("format", type, TimerType::hour, kTypeNames);
    binder.BindOptional("text", countDownText);
    binder.WarnUnknownFields({"format", "text"});
}

void Timer::Awake() {
    Show();
}

void Timer::OnDestroy() {
    StopCountDown(true);
}

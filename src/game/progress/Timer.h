// Timer: the countdown shown by the shop packs, the lucky spin and the free trials — a number of
// seconds that drops once a second on screen, with actions run when it reaches zero.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/progress/TimerType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Text;
}
class TimerHost;

// The countdown runs on the persistent TimerHost, not on the Timer's own object, so it keeps
// going while its panel is hidden; it ends by itself when the Timer is destroyed. One Timer never
// runs two countdowns: a new CountDown stops the one before.
//
// Waits are real seconds: the offers behind a countdown run on the wall clock, so a paused or
// slowed game must not hold the display back.
//
// Layout component "Timer": "format" ("hour", "minute", "second"; default "hour"), "text" (a
// reference to the Text that shows it; default the Text on the same element, may be absent).
class Timer : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    TimerType type = TimerType::hour;
    // May be null: the countdown then runs without a display.
    eng::Ref<eng::ui::Text> countDownText;
    // Run once, in order, when a countdown reaches zero after running (never for a start at 0).
    std::vector<std::function<void()>> onCountDownComplete;
    // Paused: the count holds after its current second.
    bool isStop = false;

    // Counts `second` down. `finish(second <= 0)` runs at once; a countdown of 0 or less ends
    // there and never runs onCountDownComplete. Otherwise the display drops by one at once and
    // then once a second, and onCountDownComplete runs `second` seconds (plus paused time) after
    // the start. False, with `finish` still called, when no countdown could be started (no
    // world to host it).
    bool CountDown(int second, const std::function<void(bool finished)>& finish = {});
    // true: stop the countdown for good; false: pause it (isStop).
    void StopCountDown(bool completely);
    void ContinueCountDown() { isStop = false; }

    int CurrentSecond() const { return currentSecond_; }
    bool IsCounting() const;

    // 3725 as hour: "01:02:05"; 75 as minute: "01:15"; 42 as second: "42". Negative seconds show
    // as zero: a clock set backwards must not print "-1:-5".
    static std::string Format(TimerType type, int seconds);

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    static eng::Routine Run(eng::Ref<Timer> self);

    int currentSecond_ = 0;
    eng::Ref<TimerHost> host_;
    eng::RoutineHandle routine_;
};

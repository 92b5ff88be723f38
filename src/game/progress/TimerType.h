// TimerType: how a countdown shows its seconds — hours, minutes or plain seconds.
#pragma once

enum class TimerType : int {
    hour = 0,
    minute = 1,
    second = 2,
};

// MessagePopupType: the kinds of message the generic message popup shows. The values are fixed:
// callers pass them as the popup's first parameter.
#pragma once

enum class MessagePopupType : int {
    NoInternet = 0,
    Rate = 1,
    ErrorOccur = 2,
    SurvivalError = 3,
    VideoUnavailable = 4,
    CommingSoon = 5,
    EnoughGold = 6,
    NotEnoughGold = 7,
    EnoughGem = 8,
    NotEnoughGem = 9,
};

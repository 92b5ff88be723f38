// DataKeys: the save-store keys of the player's economy and daily state. These strings are in
// players' profiles: never change one.
#pragma once

#include <string_view>

struct DataKeys {
    using Key = std::string_view;

    static constexpr Key GOLD_KEY = "GOLD";                                          // int, 0
    static constexpr Key RUBY_KEY = "RUBY";                                          // int, 0
    static constexpr Key LAST_TIME_PLAY_KEY = "LAST_TIME_PLAY";                      // date, min
    static constexpr Key CAN_CLAIM_DAILY_REWARD_KEY = "CAN_CLAIM_DAILY_REWARD";      // bool, false
    static constexpr Key CURRENT_DAILY_REWARD_DAY_KEY = "CURRENT_DAILY_REWARD_DAY";  // int, 1
    static constexpr Key CURRENT_DAILY_REWARD_COMBO_KEY = "CURRENT_DAILY_REWARD_COMBO";  // int, 0
    // The offer clocks: date-times, the minimum date when never set. "SPINE" is how the key has
    // always been spelt.
    static constexpr Key FREE_SPIN_TIME_KEY = "FREE_SPINE_TIME";
    static constexpr Key FREE_GOLD_TIME_KEY = "FREE_GOLD_TIME";
    static constexpr Key FREE_RUBY_TIME_KEY = "FREE_RUBY_TIME";
    static constexpr Key FREE_GOLD_ADS_TIME_KEY = "FREE_GOLD_ADS_TIME";
    static constexpr Key FREE_RUBY_ADS_TIME_KEY = "FREE_RUBY_ADS_TIME";
    static constexpr Key FREE_TRIAL_TIME_KEY = "FREE_TRIAL_TIME";
    static constexpr Key TRAINING_FREE_TRIAL_TIME_KEY = "TRAINING_FREE_TRIAL";
    // Rewarded versus wins left today: ints, 10.
    static constexpr Key VERSUS_EASY_REWARD_TIMES_KEY = "VERSUS_EASY_TIMES";
    static constexpr Key VERSUS_NORMAL_REWARD_TIMES_KEY = "VERSUS_NORMAL_TIMES";
    static constexpr Key VERSUS_HARD_REWARD_TIMES_KEY = "VERSUS_HARD_TIMES";
    static constexpr Key VERSUS_EXTREME_REWARD_TIMES_KEY = "VERSUS_EXTREME_TIMES";
    // First-time flags: bools, true until the moment has been shown.
    static constexpr Key IS_FIRST_TIME_PLAY_KEY = "IS_FIRST_TIME_PLAY";
    static constexpr Key IS_FIRST_TIME_WIN_KEY = "IS_FIRST_TIMES_WIN";
    static constexpr Key IS_FIRST_TIME_HOME = "IS_FIRST_TIMES_HOME";
    // Per quest, followed directly by the QuestID's enumerator name: int progress (0) and bool
    // claimed flag (false).
    static constexpr Key QUEST_PROGRESS_KEY = "QUEST_PROGRESS_";
    static constexpr Key QUEST_REWARD_STATUS_KEY = "QUEST_REWARD_STATUS_";
};

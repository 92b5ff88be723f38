// Constants: the economy's fixed numbers — offer cool-downs, story rewards, free packs and the
// free shop's daily combo.
#pragma once

struct Constants {
    // Seconds between free spins, and between claims of the free gold and free ruby packs.
    static constexpr int FREE_REWARD_COUNT_DOWN_TIME = 7200;
    // Seconds between claims of the gold-for-video and ruby-for-video packs.
    static constexpr int FREE_REWARD_ADS_COUNT_DOWN_TIME = 180;
    // Seconds between two free hero trials (versus and training).
    static constexpr int FREE_TRIAL_COUNT_DOWN_TIME = 600;

    static constexpr int GOLD_WIN_STORY_MODE_NORMAL = 200;
    static constexpr int GOLD_WIN_STORY_MODE_MINI_BOSS = 350;
    static constexpr int GOLD_WIN_STORY_MODE_BIG_BOSS = 500;
    static constexpr int GEM_WIN_STORY_MODE_MINI_BOSS = 2;
    static constexpr int GEM_WIN_STORY_MODE_BIG_BOSS = 5;

    // A reward doubled by watching a rewarded video.
    static constexpr int MULTIPLE_REWARD_TIMES = 2;
    // The free and the for-video packs of the shop.
    static constexpr int FREE_GOLD_REWARD = 200;
    static constexpr int FREE_RUBY_REWARD = 5;

    // The free shop page's daily combo: three steps, two of gold and one of ruby.
    static constexpr int TOTAL_DAILY_COMBO = 3;
    static constexpr int DAILY_COMBO_REWARD_1 = 350;
    static constexpr int DAILY_COMBO_REWARD_2 = 500;
    static constexpr int DAILY_COMBO_REWARD_3 = 10;
};

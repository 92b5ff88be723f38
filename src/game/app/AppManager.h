// AppManager: the application object — asks for the target frame rate, remembers whether the
// home scene has started yet in this run, and carries the pending reward to the reward popup.
#pragma once

#include <string>

#include "game/ui/Singleton.h"

// One instance, created in the start-up scene and kept for the whole run (the first wins).
//
// The pending reward is a mailbox: whoever hands out a reward writes GoldReward, RubyReward and,
// for a hero, HeroRewardName, then opens the reward popup; the popup pays with TakeReward(),
// which empties the mailbox, so a popup opened twice (or a second popup) never pays the same
// reward again. Main loop only.
class AppManager : public Singleton<AppManager> {
public:
    // What HeroRewardName holds while no hero reward is pending: the roster's first hero.
    static constexpr const char* kNoHeroReward = "Gomu";

    struct Reward {
        int gold = 0;
        int ruby = 0;
        std::string heroName;
    };

    int GoldReward = 0;
    int RubyReward = 0;
    std::string HeroRewardName = kNoHeroReward;
    // True until the home scene has started once in this run.
    bool isFirstLoad = true;

    // Writes the pending reward (a later write before the popup pays replaces the earlier one).
    void SetReward(int gold, int ruby);
    void SetHeroReward(std::string heroName);
    // The pending amounts and hero, then the mailbox back to its start values.
    Reward TakeReward();
    bool HasPendingReward() const { return GoldReward != 0 || RubyReward != 0; }

protected:
    void SingletonAwake() override;
};

/*
 * Asks the engine for the target frame rate on waking and holds a pending reward until it is
 * taken.
 */
#include "game/app/AppManager.h"

#include "game/combat/StaticStrings.h"

void AppManager::SingletonAwake() {
    GetWorld().GetTime().SetTargetFrameRate(StaticStrings::targetFrameRate);
}

void AppManager::SetReward(int gold, int ruby) {
    GoldReward = gold;
    RubyReward = ruby;
}

void AppManager::SetHeroReward(std::string heroName) {
    HeroRewardName = std::move(heroName);
}

AppManager::Reward AppManager::TakeReward() {
    Reward reward{GoldReward, RubyReward, std::move(HeroRewardName)};
    GoldReward = 0;
    RubyReward = 0;
    // The move leaves the string unspecified, so it must be assigned again.
    HeroRewardName = kNoHeroReward;
    return reward;
}

// HeroesData: the hero roster — which heroes the player owns or has on trial, what each costs in
// gold, ruby or rewarded videos, each hero's records, and the hero the player fights with.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "game/combat/CharacterInformation.h"
#include "game/combat/Hero.h"
#include "game/combat/PlayerStats.h"
#include "game/progress/BuyType.h"
#include "game/ui/Singleton.h"

namespace eng {
class SaveStore;
}

class GameDataManager;

// One instance for the run of the app (a Singleton the boot keeps across scenes; see
// BootProgress). When it wakes it reads the roster from the save store, loads every hero's
// records through the World's Resources, and hands the current hero to the match setup
// (GameManager::AssignHero).
//
// Unlocks are for good: no hero is ever locked again. Sake has no price of any kind and so can
// never be bought; the versus free trial still lends it for a match (TrialHero). Trials are
// never saved. Without a save store in the World (logged when it wakes) the roster starts on
// its defaults and nothing is kept. Main loop only.
class HeroesData : public Singleton<HeroesData> {
public:
    struct HeroPrice {
        BuyType heroBuyType = BuyType::Coin;
        float value = 0;  // a whole number of gold or ruby; 0 for Video
    };
    struct BuyWithAds {
        int currentAdsWatch = 0;  // saved
        int totalAdsWatch = 0;
    };
    // Either may be null when its record is missing or invalid (logged).
    struct HeroInfo {
        std::shared_ptr<const CharacterInformation> heroAnim;
        std::shared_ptr<const PlayerStats> heroStats;
    };

    static constexpr std::string_view unlockHeroKey = "UnlockHero_";   // + name: bool
    static constexpr std::string_view currentHeroKey = "CurrentHero";  // Hero
    static constexpr std::string_view heroAdsKey = "HeroAds_";         // + name: int

    // Every hero: owned for good.
    const std::map<Hero, bool>& HeroesStatus() const { return heroesStatus_; }
    // Every hero: owned or on trial.
    const std::map<Hero, bool>& HeroesTempUnlock() const { return heroesTempUnlock_; }
    // The heroes with a gold, ruby or video price (every hero but Sake).
    const std::map<Hero, HeroPrice>& HeroesPrice() const { return heroesPrice_; }
    // Only the heroes rewarded videos can unlock: Nato 1, Late 2, Polo 2, DP9 3, Badman 5.
    const std::map<Hero, BuyWithAds>& HeroesAds() const { return heroesAds_; }
    const std::map<Hero, HeroInfo>& HeroesInfo() const { return heroesInfo_; }

    // The static price and video tables the roster is built from.
    static std::optional<HeroPrice> PriceOf(Hero hero);
    static std::optional<int> VideosToUnlock(Hero hero);
    // False only for the hero nothing can buy (Sake) and values outside the enumeration.
    static bool CanBeBought(Hero hero);
    // The three heroes owned from the start: Gomu, Geta, GomuSS.
    static bool CheckFreeHero(Hero hero);

    Hero CurrentHero() const { return currentHero_; }
    // Saves "CurrentHero", then takes it. A value outside the enumeration is refused (logged).
    void SetCurrentHero(Hero hero);
    Hero SelectHeroInUI() const { return selectHeroInUI_; }
    void SetSelectHeroInUI(Hero hero) { selectHeroInUI_ = hero; }

    int TotalHero() const { return static_cast<int>(heroesStatus_.size()); }
    int UnlockedHero() const;
    bool IsUnlocked(Hero hero) const;
    bool IsAvailable(Hero hero) const;  // owned or on trial

    // Owns `hero` for good and makes it current and highlighted in memory ("CurrentHero" is not
    // written). Takes no payment. False, changing nothing, for a hero that cannot be bought.
    bool UnlockHero(Hero hero);
    // Pays the gold or ruby price from `wallet` and unlocks. False, changing nothing, when the
    // hero is already owned, has no gold or ruby price, or the balance does not cover it.
    bool BuyHero(Hero hero, GameDataManager& wallet);
    // Lends `hero` until DoneTrialHero.
    void TrialHero(Hero hero);
    // Ends every trial.
    void DoneTrialHero();
    // Counts one watched video toward `hero` (saved) and answers whether enough are watched;
    // the caller unlocks. A hero outside the video table: nothing happens, no answer.
    void WatchVideo(Hero hero, const std::function<void(bool isUnlock)>& isUnlock);

    // A uniformly drawn owned hero (the start heroes are always owned).
    Hero GetRandomHero() const;
    // A uniformly drawn hero not owned that can be bought, and true; when there is none (every
    // hero owned but Sake) the current hero and false. A null callback: nothing happens.
    void GetRandomLockedHero(const std::function<void(Hero, bool found)>& onGetRandomLockedHero);

    // Reads the roster from the store and hands the current hero to the match setup; run when
    // the roster wakes.
    void InitData();

protected:
    void SingletonAwake() override;

private:
    std::string Key(std::string_view prefix, Hero hero) const;

    eng::SaveStore* save_ = nullptr;
    Hero currentHero_ = Hero::Gomu;
    Hero selectHeroInUI_ = Hero::Gomu;
    std::map<Hero, bool> heroesStatus_;
    std::map<Hero, bool> heroesTempUnlock_;
    std::map<Hero, HeroPrice> heroesPrice_;
    std::map<Hero, BuyWithAds> heroesAds_;
    std::map<Hero, HeroInfo> heroesInfo_;
};

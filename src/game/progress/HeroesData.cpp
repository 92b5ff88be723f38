/*
 * Builds the roster in memory from two constant tables and the save store, then answers queries
 * from the resulting maps. Ownership and trials sit in separate maps: the trial map starts as a
 * copy of the owned one, trials are added only to it, and copying again ends them. Unlocks and
 * video counts are written to the store as they change, so the next start rebuilds the same state.
 * Buying checks the price, takes the payment from the wallet and ends in the same unlock step that
 * a caller uses directly after enough videos.
 */
#include "game/progress/HeroesData.h"

#include <array>
#include <string>
#include <vector>

#include "game/match/GameManager.h"
#include "game/progress/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/services/Services.h"
#include "platform/store/SaveStore.h"

namespace {

// Relies on ToString giving an empty name for a value outside the enumeration.
bool IsHero(Hero hero) {
    return !ToString(hero).empty();
}

// One row of kPrices, whose size is fixed at heroCount - 1. A row too many does not compile, but a
// row too few does and leaves a zeroed entry at the end, so add or remove rows together with the
// enumeration.
struct PriceRow {
    Hero hero;
    BuyType kind;
    float value;
};

// Sake is absent: no gold, ruby or video buys it.
constexpr std::array<PriceRow, heroCount - 1> kPrices{{
    {Hero::Gomu, BuyType::Coin, 0},
    {Hero::Geta, BuyType::Coin, 0},
    {Hero::Nato, BuyType::Video, 0},
    {Hero::GomuSS, BuyType::Coin, 0},
    {Hero::Late, BuyType::Video, 0},
    {Hero::Polo, BuyType::Diamond, 55},
    {Hero::Cyras, BuyType::Coin, 75000},
    {Hero::GomuSSJ4, BuyType::Coin, 15000},
    {Hero::Kell, BuyType::Diamond, 250},
    {Hero::Asuka, BuyType::Coin, 17000},
    {Hero::Fize, BuyType::Coin, 25000},
    {Hero::DP9, BuyType::Coin, 20000},
    {Hero::Puffy, BuyType::Diamond, 300},
    {Hero::Suman, BuyType::Diamond, 400},
    {Hero::Badman, BuyType::Diamond, 200},
}};

// A hero may stand in both tables and then has two ways to be unlocked: Polo costs 55 ruby or 2
// videos.
struct VideoRow {
    Hero hero;
    int videos;
};

constexpr std::array<VideoRow, 5> kVideos{{
    {Hero::Nato, 1},
    {Hero::Late, 2},
    {Hero::Polo, 2},
    {Hero::DP9, 3},
    {Hero::Badman, 5},
}};

}  // namespace

// No value means the hero has no row, which differs from a price of 0 such as Gomu's.
std::optional<HeroesData::HeroPrice> HeroesData::PriceOf(Hero hero) {
    for (const PriceRow& row : kPrices) {
        if (row.hero == hero)
            return HeroPrice{row.kind, row.value};
    }
    return std::nullopt;
}

std::optional<int> HeroesData::VideosToUnlock(Hero hero) {
    for (const VideoRow& row : kVideos) {
        if (row.hero == hero)
            return row.videos;
    }
    return std::nullopt;
}

bool HeroesData::CanBeBought(Hero hero) {
    return PriceOf(hero).has_value() || VideosToUnlock(hero).has_value();
}

bool HeroesData::CheckFreeHero(Hero hero) {
    return hero == Hero::Gomu || hero == Hero::Geta || hero == Hero::GomuSS;
}

// The hero's name becomes part of the saved key, so changing what ToString returns would cut
// players off from their saved unlocks and video counts.
std::string HeroesData::Key(std::string_view prefix, Hero hero) const {
    std::string key(prefix);
    key += ToString(hero);
    return key;
}

void HeroesData::SingletonAwake() {
    save_ = GetWorld().GetServices().save.get();
    if (!save_)
        eng::Log::Error("HeroesData: no save store; the roster starts on its defaults");
    InitData();
}

void HeroesData::InitData() {
    heroesStatus_.clear();
    for (Hero hero : AllHeroes()) {
        const std::string key = Key(unlockHeroKey, hero);
        // The free-hero check is the default for a key not yet saved, which gives a new player the
        // start heroes.
        heroesStatus_[hero] =
            save_ ? save_->GetBool(key, CheckFreeHero(hero)) : CheckFreeHero(hero);
    }
    heroesAds_.clear();
    for (const VideoRow& row : kVideos) {
        // Only the watched count is saved; the number needed comes from the table at each load, so
        // a changed table also applies to players partway through.
        const int watched = save_ ? save_->GetInt(Key(heroAdsKey, row.hero), 0) : 0;
        heroesAds_[row.hero] = BuyWithAds{watched, row.videos};
    }
    // Must come after heroesStatus_ is filled, because it copies that map.
    DoneTrialHero();
    heroesPrice_.clear();
    for (const PriceRow& row : kPrices)
        heroesPrice_[row.hero] = HeroPrice{row.kind, row.value};

    heroesInfo_.clear();
    eng::Resources* resources = GetWorld().GetServices().resources.get();
    for (Hero hero : AllHeroes()) {
        // Creates the entry before the resources check, so every hero has one even when its
        // records stay null.
        HeroInfo& info = heroesInfo_[hero];
        if (!resources)
            continue;
        info.heroAnim =
            resources->Load<CharacterInformation>(GameManager::PlayerCharacterPath(hero));
        info.heroStats = resources->Load<PlayerStats>(GameManager::PlayerStatsPath(hero));
    }

    Hero current = save_ ? save_->GetEnum(currentHeroKey, Hero::Gomu) : Hero::Gomu;
    if (!IsHero(current)) {
        eng::Log::Warning("HeroesData: the saved current hero {} is not a hero; Gomu instead",
                          static_cast<int>(current));
        current = Hero::Gomu;
    }
    currentHero_ = current;
    GameManager::AssignHero(currentHero_);
    selectHeroInUI_ = currentHero_;
}

// Neither the hero highlighted in the UI nor the match setup is touched here; this class calls
// AssignHero only from InitData.
void HeroesData::SetCurrentHero(Hero hero) {
    if (!IsHero(hero)) {
        eng::Log::Error("HeroesData: {} is not a hero; the current hero stays",
                        static_cast<int>(hero));
        return;
    }
    if (save_)
        save_->SetEnum(currentHeroKey, hero);
    currentHero_ = hero;
}

int HeroesData::UnlockedHero() const {
    int count = 0;
    for (const auto& [hero, unlocked] : heroesStatus_)
        count += unlocked ? 1 : 0;
    return count;
}

bool HeroesData::IsUnlocked(Hero hero) const {
    // find, not operator[], so that asking about an unknown value adds no entry for TotalHero to
    // count.
    const auto it = heroesStatus_.find(hero);
    return it != heroesStatus_.end() && it->second;
}

bool HeroesData::IsAvailable(Hero hero) const {
    const auto it = heroesTempUnlock_.find(hero);
    return it != heroesTempUnlock_.end() && it->second;
}

bool HeroesData::UnlockHero(Hero hero) {
    // Also keeps values outside the enumeration out of the maps. Watched videos are not checked;
    // that is left to the caller.
    if (!CanBeBought(hero)) {
        eng::Log::Warning("HeroesData: {} cannot be unlocked", IsHero(hero) ? ToString(hero) : "?");
        return false;
    }
    currentHero_ = hero;
    selectHeroInUI_ = hero;
    heroesStatus_[hero] = true;
    // The trial map needs the change too, or IsAvailable would stay false until the next
    // DoneTrialHero.
    heroesTempUnlock_[hero] = true;
    if (save_)
        save_->SetBool(Key(unlockHeroKey, hero), true);
    return true;
}

bool HeroesData::BuyHero(Hero hero, GameDataManager& wallet) {
    const std::optional<HeroPrice> price = PriceOf(hero);
    // Video heroes must stop here: their price of 0 would otherwise reach the ruby branch and
    // unlock them for nothing.
    if (!price || IsUnlocked(hero) || price->heroBuyType == BuyType::Video)
        return false;
    const int cost = static_cast<int>(price->value);
    if (price->heroBuyType == BuyType::Coin) {
        // SetGold stores whatever it is given, so the balance is tested first. For Cyras at 75000,
        // a balance of 80000 leaves 5000, while 74999 is refused with nothing changed.
        if (wallet.Gold() < cost)
            return false;
        wallet.SetGold(wallet.Gold() - cost);
    } else {
        if (wallet.Ruby() < cost)
            return false;
        wallet.SetRuby(wallet.Ruby() - cost);
    }
    // Cannot refuse after the payment, since a hero with a price row passes CanBeBought.
    return UnlockHero(hero);
}

void HeroesData::TrialHero(Hero hero) {
    if (IsHero(hero))
        heroesTempUnlock_[hero] = true;
}

void HeroesData::DoneTrialHero() {
    heroesTempUnlock_ = heroesStatus_;
}

void HeroesData::WatchVideo(Hero hero, const std::function<void(bool isUnlock)>& isUnlock) {
    const auto it = heroesAds_.find(hero);
    if (it == heroesAds_.end())
        return;
    BuyWithAds& ads = it->second;
    // The count is not capped at the total, so the answer stays true once reached: for Late, with
    // 2 needed, the first video answers false, the second and any later one true.
    ++ads.currentAdsWatch;
    if (save_)
        save_->SetInt(Key(heroAdsKey, hero), ads.currentAdsWatch);
    if (isUnlock)
        isUnlock(ads.currentAdsWatch >= ads.totalAdsWatch);
}

Hero HeroesData::GetRandomHero() const {
    std::vector<Hero> owned;
    for (const auto& [hero, unlocked] : heroesStatus_) {
        if (unlocked)
            owned.push_back(hero);
    }
    // Keeps the draw below from running on an empty list.
    if (owned.empty())
        return currentHero_;
    return owned[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(owned.size())))];
}

void HeroesData::GetRandomLockedHero(
    const std::function<void(Hero, bool found)>& onGetRandomLockedHero) {
    if (!onGetRandomLockedHero)
        return;
    std::vector<Hero> locked;
    // Only heroes that can be bought: the offer would otherwise show Sake with no price.
    for (const auto& [hero, unlocked] : heroesStatus_) {
        // Reads ownership, not trials, so a hero on loan can still be offered.
        if (!unlocked && CanBeBought(hero))
            locked.push_back(hero);
    }
    if (locked.empty()) {
        // The false tells the caller that the hero passed along is only a filler, not an offer.
        onGetRandomLockedHero(currentHero_, false);
        return;
    }
    onGetRandomLockedHero(
        locked[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(locked.size())))],
        true);
}

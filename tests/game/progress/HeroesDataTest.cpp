/*
 * Checks the hero roster from its first start to its reloads: which heroes are owned, what each
 * costs, how gold, ruby and videos lead to ownership, and what the save store keeps. The tests
 * start a HeroesData through ProgressRig and drive it through its public calls. They then read
 * back its maps, the store's keys and GameManager's static playing hero. Restart puts a second
 * roster on the same store, so a value that lived just in memory shows up as lost. Unlocked means
 * owned for good, while available also covers a hero lent for a trial.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "game/progress/ProgressRig.h"

namespace {

using B = BuyType;

class HeroesDataTest : public ::testing::Test {
protected:
    ProgressRig rig;
    eng::SaveStore& Save() { return rig.tw.Save(); }
    // The roster's next start on the same profile.
    HeroesData& Restart(HeroesData& roster) {
        // The old roster has to be gone before the new one wakes, and Stop steps a frame for that.
        // The reference passed in is dead afterwards, so callers go on with the returned one.
        rig.Stop(roster);
        return rig.StartRoster();
    }
    // What WatchVideo answered; nullopt when it did not call back.
    static std::optional<bool> Watch(HeroesData& roster, Hero hero) {
        // The lambda writes to this local, so only an answer given before WatchVideo returns can
        // be seen here.
        std::optional<bool> answer;
        roster.WatchVideo(hero, [&](bool unlock) { answer = unlock; });
        return answer;
    }
};

TEST_F(HeroesDataTest, FreshProfileOwnsTheThreeStartHeroes) {
    // Kell is put in first so that the check on playerPlayingHero below proves the roster
    // overwrote it. With Gomu already there it would pass even if nothing was handed over.
    GameManager::AssignHero(Hero::Kell);
    HeroesData& r = rig.StartRoster();
    std::set<Hero> owned;
    for (const auto& [hero, unlocked] : r.HeroesStatus()) {
        if (unlocked)
            owned.insert(hero);
    }
    EXPECT_EQ(owned, (std::set<Hero>{Hero::Gomu, Hero::Geta, Hero::GomuSS}));
    // The two maps agree because no trial is running; a lent hero would differ between them.
    EXPECT_EQ(r.HeroesTempUnlock(), r.HeroesStatus());
    EXPECT_EQ(r.TotalHero(), 16);
    EXPECT_EQ(r.UnlockedHero(), 3);
    EXPECT_EQ(r.CurrentHero(), Hero::Gomu);
    EXPECT_EQ(r.SelectHeroInUI(), Hero::Gomu);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Gomu) << "handed to the match setup";
    ASSERT_EQ(r.HeroesInfo().size(), 16u);
    for (const auto& [hero, info] : r.HeroesInfo()) {
        EXPECT_NE(info.heroAnim, nullptr) << ToString(hero);
        EXPECT_NE(info.heroStats, nullptr) << ToString(hero);
    }
}

TEST_F(HeroesDataTest, PriceAndVideoTables) {
    struct Row {
        Hero hero;
        // An empty kind means the hero has no entry in the price map, and an empty videos means
        // none in the video map. Sake has neither. Polo, DP9 and Badman have both, so they carry a
        // price and a video count.
        std::optional<B> kind;
        float price;
        std::optional<int> videos;
    };
    const std::vector<Row> table = {
        {Hero::Gomu, B::Coin, 0, {}},         {Hero::Geta, B::Coin, 0, {}},
        {Hero::Nato, B::Video, 0, 1},         {Hero::GomuSS, B::Coin, 0, {}},
        {Hero::Late, B::Video, 0, 2},         {Hero::Sake, {}, 0, {}},
        {Hero::Polo, B::Diamond, 55, 2},      {Hero::Cyras, B::Coin, 75000, {}},
        {Hero::GomuSSJ4, B::Coin, 15000, {}}, {Hero::Kell, B::Diamond, 250, {}},
        {Hero::Asuka, B::Coin, 17000, {}},    {Hero::Fize, B::Coin, 25000, {}},
        {Hero::DP9, B::Coin, 20000, 3},       {Hero::Puffy, B::Diamond, 300, {}},
        {Hero::Suman, B::Diamond, 400, {}},   {Hero::Badman, B::Diamond, 200, 5},
    };
    HeroesData& r = rig.StartRoster();
    for (const Row& row : table) {
        SCOPED_TRACE(ToString(row.hero));
        const auto price = r.HeroesPrice().find(row.hero);
        // Presence is asserted, not expected, because the lines below dereference the iterator.
        ASSERT_EQ(price != r.HeroesPrice().end(), row.kind.has_value());
        if (row.kind) {
            EXPECT_EQ(price->second.heroBuyType, *row.kind);
            EXPECT_EQ(price->second.value, row.price);
        }
        const auto ads = r.HeroesAds().find(row.hero);
        ASSERT_EQ(ads != r.HeroesAds().end(), row.videos.has_value());
        if (row.videos) {
            EXPECT_EQ(ads->second.totalAdsWatch, *row.videos);
            EXPECT_EQ(ads->second.currentAdsWatch, 0);
        }
        // This is wider than having a price in gold or ruby: it also holds for the video heroes
        // Nato and Late and for the free ones.
        EXPECT_EQ(HeroesData::CanBeBought(row.hero), row.hero != Hero::Sake);
        EXPECT_EQ(HeroesData::CheckFreeHero(row.hero),
                  row.hero == Hero::Gomu || row.hero == Hero::Geta || row.hero == Hero::GomuSS);
    }
}

TEST_F(HeroesDataTest, BuyingWithGoldOrRubyNeedsTheWholePrice) {
    struct Case {
        const char* name;
        Hero hero;
        int gold, ruby;
        bool bought;
        int goldAfter, rubyAfter;
    };
    // An exact balance is enough: 15000 - 15000 leaves 0. Kell costs 250 ruby, so 260 leaves 10
    // and the 90000 gold stays untouched. Each refused row expects both balances back unchanged,
    // including Geta, whose price of 0 must not count as a purchase once he is owned.
    const std::vector<Case> cases = {
        {"gold, exactly enough", Hero::GomuSSJ4, 15000, 0, true, 0, 0},
        {"gold, one short", Hero::GomuSSJ4, 14999, 999, false, 14999, 999},
        {"ruby, more than enough", Hero::Kell, 90000, 260, true, 90000, 10},
        {"ruby, one short", Hero::Kell, 90000, 249, false, 90000, 249},
        {"gold price or videos, paid in gold", Hero::DP9, 20000, 0, true, 0, 0},
        {"videos only", Hero::Nato, 99999, 999, false, 99999, 999},
        {"never for sale", Hero::Sake, 99999, 999, false, 99999, 999},
        {"already owned", Hero::Geta, 99999, 999, false, 99999, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rig for each row keeps an unlock or a balance from leaking into the next one.
        ProgressRig fresh;
        GameDataManager& wallet = fresh.StartData();
        HeroesData& r = fresh.StartRoster();
        wallet.SetGold(c.gold);
        wallet.SetRuby(c.ruby);
        EXPECT_EQ(r.BuyHero(c.hero, wallet), c.bought);
        // The free heroes are added because Geta's row is refused and yet he is unlocked.
        EXPECT_EQ(r.IsUnlocked(c.hero), c.bought || HeroesData::CheckFreeHero(c.hero));
        EXPECT_EQ(wallet.Gold(), c.goldAfter);
        EXPECT_EQ(wallet.Ruby(), c.rubyAfter);
    }
}

// UnlockHero stores the ownership and moves the current hero in memory, but leaves the saved
// "CurrentHero" alone. SetCurrentHero is the call that writes it, so a caller who wants the new
// hero to come back after a restart needs both.
TEST_F(HeroesDataTest, UnlockIsForGoodButDoesNotSaveTheCurrentHero) {
    HeroesData& r = rig.StartRoster();
    ASSERT_TRUE(r.UnlockHero(Hero::Cyras));
    EXPECT_EQ(r.CurrentHero(), Hero::Cyras);
    EXPECT_EQ(r.SelectHeroInUI(), Hero::Cyras);
    EXPECT_TRUE(r.IsAvailable(Hero::Cyras));
    EXPECT_EQ(r.UnlockedHero(), 4);

    HeroesData& again = Restart(r);
    EXPECT_TRUE(again.IsUnlocked(Hero::Cyras));
    EXPECT_EQ(again.CurrentHero(), Hero::Gomu) << "\"CurrentHero\" still held Gomu";

    again.SetCurrentHero(Hero::Cyras);
    // This restart ends the roster behind `again`; nothing below may use it.
    EXPECT_EQ(Restart(again).CurrentHero(), Hero::Cyras);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Cyras);
}

TEST_F(HeroesDataTest, SakeCannotBeUnlockedOrOfferedButCanBeTried) {
    HeroesData& r = rig.StartRoster();
    eng::LogCapture log;
    EXPECT_FALSE(r.UnlockHero(Hero::Sake));
    EXPECT_FALSE(r.IsUnlocked(Hero::Sake));
    // A refused unlock must leave no key behind, or the next start could read Sake as owned.
    EXPECT_FALSE(Save().HasKey("UnlockHero_Sake"));
    EXPECT_EQ(r.CurrentHero(), Hero::Gomu);

    r.TrialHero(Hero::Sake);
    EXPECT_TRUE(r.IsAvailable(Hero::Sake));

    // With the others unlocked, Sake is the one locked hero left, and he may not be offered. The
    // draw then answers false and hands over the current hero.
    for (Hero hero : AllHeroes()) {
        if (hero != Hero::Sake)
            r.UnlockHero(hero);
    }
    // Each unlock above moved the current hero, so it is set to a known one that is neither the
    // default nor just the last unlocked by chance.
    r.SetCurrentHero(Hero::Fize);
    std::optional<std::pair<Hero, bool>> offer;
    r.GetRandomLockedHero([&](Hero h, bool found) { offer = {h, found}; });
    ASSERT_TRUE(offer);
    EXPECT_EQ(*offer, std::make_pair(Hero::Fize, false)) << "nothing left to buy";
}

// Nato needs one video, so the first answers true. Badman needs five: two before the restart and
// two after it answer false, and the fifth answers true. Had the count been lost, the fifth would
// be only the third.
TEST_F(HeroesDataTest, VideosCountTowardTheirHeroAndSurviveARestart) {
    HeroesData& r = rig.StartRoster();
    EXPECT_EQ(Watch(r, Hero::Nato), true);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Watch(r, Hero::Badman), false);

    HeroesData& again = Restart(r);
    EXPECT_EQ(again.HeroesAds().at(Hero::Badman).currentAdsWatch, 2);
    EXPECT_FALSE(again.IsUnlocked(Hero::Nato)) << "the caller unlocks on the answer";
    EXPECT_EQ(Watch(again, Hero::Badman), false);
    EXPECT_EQ(Watch(again, Hero::Badman), false);
    EXPECT_EQ(Watch(again, Hero::Badman), true);
    // The -1 default makes a missing key fail instead of reading as a count.
    EXPECT_EQ(Save().GetInt("HeroAds_Badman", -1), 5);
    ASSERT_TRUE(again.UnlockHero(Hero::Badman));
    EXPECT_EQ(Watch(again, Hero::Badman), true) << "the counter keeps going after the unlock";

    EXPECT_EQ(Watch(again, Hero::Kell), std::nullopt) << "no video table entry: no answer";
    EXPECT_FALSE(Save().HasKey("HeroAds_Kell"));
    // A null callback drops the answer, not the count.
    again.WatchVideo(Hero::Late, nullptr);
    EXPECT_EQ(again.HeroesAds().at(Hero::Late).currentAdsWatch, 1);
}

TEST_F(HeroesDataTest, TrialsLendUntilDoneAndAreNeverSaved) {
    HeroesData& r = rig.StartRoster();
    r.TrialHero(Hero::Kell);
    EXPECT_TRUE(r.IsAvailable(Hero::Kell));
    EXPECT_FALSE(r.IsUnlocked(Hero::Kell));
    r.DoneTrialHero();
    EXPECT_FALSE(r.IsAvailable(Hero::Kell));

    r.TrialHero(Hero::Puffy);
    // The trial is left running on purpose: the restart itself has to end it, since it was never
    // written to the store.
    HeroesData& again = Restart(r);
    EXPECT_FALSE(again.IsAvailable(Hero::Puffy));
    EXPECT_EQ(again.UnlockedHero(), 3);
}

TEST_F(HeroesDataTest, RandomHeroesComeFromTheRightSideOnly) {
    HeroesData& r = rig.StartRoster();
    r.UnlockHero(Hero::Kell);
    std::set<Hero> owned, offered;
    // Four heroes are owned and 16 - 4 - 1 = 11 can be offered. In an even draw 400 rounds give
    // each of those about 36 chances, so a hero missing from the set points to the draw and not to
    // luck.
    for (int i = 0; i < 400; ++i) {
        owned.insert(r.GetRandomHero());
        r.GetRandomLockedHero([&](Hero h, bool found) {
            EXPECT_TRUE(found);
            offered.insert(h);
        });
    }
    EXPECT_EQ(owned, (std::set<Hero>{Hero::Gomu, Hero::Geta, Hero::GomuSS, Hero::Kell}));
    std::set<Hero> buyable;
    for (Hero hero : AllHeroes()) {
        if (!r.IsUnlocked(hero) && hero != Hero::Sake)
            buyable.insert(hero);
    }
    EXPECT_EQ(offered, buyable) << "every locked hero that can be bought is drawn, and only those";
    r.GetRandomLockedHero(nullptr);  // nothing to answer to: nothing happens
}

TEST_F(HeroesDataTest, ASavedCurrentHeroOutsideTheRosterReadsAsGomu) {
    // The value must be in the store before the roster wakes, because that is when it is read. 42
    // lies past the 16 heroes and -1 below them, so both ends of the range fall back to Gomu, once
    // on load and once through the setter.
    Save().SetEnum("CurrentHero", static_cast<Hero>(42));
    eng::LogCapture log;
    HeroesData& r = rig.StartRoster();
    EXPECT_EQ(r.CurrentHero(), Hero::Gomu);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Gomu);
    r.SetCurrentHero(static_cast<Hero>(-1));
    EXPECT_EQ(r.CurrentHero(), Hero::Gomu);
}

}  // namespace

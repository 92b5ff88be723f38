/*
 * Drives the versus mode panel and its popups by clicking named elements, then checks the shown
 * text, the panel's pick state and the game data behind it. A hero box only moves the current
 * side's selection; the pick button commits it and passes the turn, and the fight button opens up
 * once both sides are done. Locked heroes lead to the unlock popup, where a video either lends the
 * hero or unlocks it. The fixture's helpers let the UI settle after each click, so checks read the
 * finished state.
 */
#include <gtest/gtest.h>

#include "ModePanelKit.h"
#include "game/match/VersusModePanel.h"
#include "game/match/VersusPopups.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/ui/YesOrNoPopup.h"
#include "platform/ui/Button.h"

namespace {

// Adds versus shortcuts to ModePanelFixture. The click helpers use ASSERT in a void function,
// which ends only the helper and not the calling test, so a failed click can be followed by
// further failures in the same test.
class VersusPanelTest : public ModePanelFixture {
public:
    VersusModePanel& OpenVersus() {
        // The difficulty is chosen before the panel opens, so the panel starts from a known one.
        GameManager::ChooseDifficultyVersus(VersusDifficult::Normal);
        return *Open<VersusModePanel>("VersusModePanel");
    }
    void TapBox(VersusModePanel& p, Hero hero) {
        ASSERT_TRUE(ui.Click(*p.heroBoxes.at(hero).root)) << ToString(hero);
        Settle();
    }
    void Tap(std::string_view panel, std::string_view element) {
        ASSERT_TRUE(ui.Click(panel, element)) << panel << "/" << element;
        Settle();
    }
    bool FightEnabled(VersusModePanel& p) { return p.fightButton->interactable; }
    std::string Text(std::string_view panel, std::string_view e) { return ui.TextOf(panel, e); }
    HeroesData& Roster() { return *HeroesData::Ins(); }
};

TEST_F(VersusPanelTest, BothSidesPickInTurnThenARepickStartsOver) {
    VersusModePanel& p = OpenVersus();
    EXPECT_EQ(p.picks.Turn(), VersusTurn::Player);
    EXPECT_EQ(Text("VersusModePanel", "pickButtonText"), "PICK");
    EXPECT_FALSE(FightEnabled(p));
    EXPECT_EQ(Text("VersusModePanel", "playerName"), "RANDOM");

    // Choosing a box already changes the shown name, but the game's playing hero is checked only
    // after the pick button has committed it.
    TapBox(p, Hero::Geta);
    EXPECT_EQ(Text("VersusModePanel", "playerName"), "GETA");
    Tap("VersusModePanel", "pickButton");
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Geta);
    EXPECT_EQ(p.picks.Turn(), VersusTurn::Enemy);
    EXPECT_TRUE(ui.IsShown("VersusModePanel", "enemySelect"));
    EXPECT_FALSE(ui.IsShown("VersusModePanel", "playerSelect"));

    // Replaces the opponent's selection twice before committing it: first a named hero, then the
    // random box. Neither may touch the player's side.
    TapBox(p, Hero::GomuSS);
    EXPECT_EQ(Text("VersusModePanel", "playerName"), "GETA") << "the player's side stays";
    Tap("VersusModePanel", "randomBox");  // back to a random opponent
    EXPECT_EQ(Text("VersusModePanel", "compName"), "RANDOM");
    Tap("VersusModePanel", "pickButton");
    EXPECT_EQ(p.picks.Turn(), VersusTurn::None);
    // The random result has no fixed name, so the test asks only that the drawn hero is one the
    // roster owns.
    EXPECT_TRUE(Roster().IsUnlocked(GameManager::enemyPlayingHero)) << "random draws owned heroes";
    EXPECT_TRUE(FightEnabled(p));
    EXPECT_EQ(Text("VersusModePanel", "pickButtonText"), "REPICK");

    // The difficulty can change after the picks; they stay.
    Tap("VersusModePanel", "changeVersusSettingButton");
    Tap("VersusModePanel", "selectHard");
    EXPECT_EQ(GameManager::versusDifficulty, VersusDifficult::Hard);
    EXPECT_EQ(Text("VersusModePanel", "currentVersusDifficultText"), "HARD");
    EXPECT_TRUE(FightEnabled(p));
    EXPECT_EQ(p.picks.PlayerHero(), Hero::Geta);

    Tap("VersusModePanel", "fightButton");
    EXPECT_TRUE(ui.IsShown("VersusBoostPopup", ""));
    // The reward follows the difficulty changed a moment ago: Hard pays 350, the same figure the
    // info popup shows for it.
    EXPECT_EQ(Text("VersusBoostPopup", "goldReward"), "350");
    manager->CloseUI("VersusBoostPopup");
    Settle();

    // With both sides picked the same button means repick, and it asks first: the turn goes back
    // to the player only after the yes button.
    Tap("VersusModePanel", "pickButton");
    ASSERT_TRUE(ui.IsShown("YesOrNoPopup", ""));
    Tap("YesOrNoPopup", "yesButton");
    Settle();
    EXPECT_EQ(p.picks.Turn(), VersusTurn::Player);
    EXPECT_FALSE(FightEnabled(p));
}

TEST_F(VersusPanelTest, AFreeTrialLendsALockedHeroAndComesBackAfterTenMinutes) {
    VersusModePanel& p = OpenVersus();
    // The trial path needs a hero the roster does not have, so a roster that already offers Polo
    // stops the test here.
    ASSERT_FALSE(Roster().IsAvailable(Hero::Polo));
    EXPECT_TRUE(p.IsFreeTrialTime());
    TapBox(p, Hero::Polo);
    ASSERT_TRUE(ui.IsShown("VersusUnlockCharacterPopup", ""));
    EXPECT_TRUE(ui.IsShown("VersusUnlockCharacterPopup", "freeTrialButton"));
    EXPECT_FALSE(ui.IsShown("VersusUnlockCharacterPopup", "buyCoinButton"));
    EXPECT_EQ(Text("VersusUnlockCharacterPopup", "mainText"),
              "YOU CAN TRIAL CHARACTER ONCE PER 15 MINUTES");
    Tap("VersusUnlockCharacterPopup", "freeTrialButton");
    EXPECT_EQ(placements.back(), "x2_reward_win");
    FinishVideo(true);
    Settle();
    // Available and unlocked are separate states: a trial makes the hero playable without making
    // it owned.
    EXPECT_TRUE(Roster().IsAvailable(Hero::Polo));
    EXPECT_FALSE(Roster().IsUnlocked(Hero::Polo));
    EXPECT_EQ(p.picks.PlayerHero(), Hero::Polo) << "selected for the open side";
    EXPECT_FALSE(p.IsFreeTrialTime());
    EXPECT_EQ(Text("VersusModePanel", "freeTrialTimer"), "10:00");

    // The cool-down follows the clock, which is moved by hand: 599 seconds is one short of ten
    // minutes, and one more makes 600. Each step of 1.1 seconds gives the panel time to refresh.
    tw.Clock().Advance(599);
    tw.Step(1.1);
    EXPECT_FALSE(p.IsFreeTrialTime());
    tw.Clock().Advance(1);
    tw.Step(1.1);
    EXPECT_TRUE(p.IsFreeTrialTime()) << "ten minutes, not fifteen";

    // Leaving through the close button ends the trial.
    Tap("VersusModePanel", "closeButton");
    EXPECT_FALSE(Roster().IsAvailable(Hero::Polo));
}

TEST_F(VersusPanelTest, TheUnlockPopupOffersEachHerosWays) {
    VersusModePanel& p = OpenVersus();
    // Starts the cool-down so that no popup below offers a free trial, then ends the trial so that
    // the lent hero does not stay available.
    Roster().TrialHero(Hero::Geta);  // any trial: the cool-down runs
    p.OnFreeTrial(Hero::Gomu);
    Roster().DoneTrialHero();
    for (Hero hero : {Hero::Nato, Hero::Kell, Hero::Asuka}) {
        SCOPED_TRACE(ToString(hero));
        // The popup is for heroes the player cannot use yet, so one the roster already offers is
        // passed over.
        if (Roster().IsAvailable(hero))
            continue;
        Open("VersusUnlockCharacterPopup", {hero});
        const auto price = HeroesData::PriceOf(hero);
        ASSERT_TRUE(price.has_value());
        const bool ads = Roster().HeroesAds().count(hero) > 0;
        EXPECT_FALSE(ui.IsShown("VersusUnlockCharacterPopup", "freeTrialButton"));
        EXPECT_EQ(ui.IsShown("VersusUnlockCharacterPopup", "watchAdsButton"), ads);
        // The "or" stands between two ways, so it needs both a video count and a price in coins or
        // diamonds. A hero sold for videos alone shows the video button without it.
        EXPECT_EQ(ui.IsShown("VersusUnlockCharacterPopup", "orText"),
                  ads && price->heroBuyType != BuyType::Video);
        EXPECT_EQ(ui.IsShown("VersusUnlockCharacterPopup", "buyCoinButton"),
                  price->heroBuyType == BuyType::Coin);
        EXPECT_EQ(ui.IsShown("VersusUnlockCharacterPopup", "buyDiamondButton"),
                  price->heroBuyType == BuyType::Diamond);
        if (ads) {
            const auto& record = Roster().HeroesAds().at(hero);
            EXPECT_EQ(Text("VersusUnlockCharacterPopup", "adsText"),
                      std::to_string(record.currentAdsWatch) + "/" +
                          std::to_string(record.totalAdsWatch));
        }
        // Closes the popup so that the next hero opens it afresh with its own buttons.
        manager->CloseUI("VersusUnlockCharacterPopup");
        Settle();
    }
}

TEST_F(VersusPanelTest, TheLastUnlockVideoUnlocksTheHeroForGood) {
    VersusModePanel& p = OpenVersus();
    p.OnFreeTrial(Hero::Gomu);     // no trial on offer: the popup shows the video way
    const Hero hero = Hero::Nato;  // one video
    ASSERT_FALSE(Roster().IsUnlocked(hero));
    TapBox(p, hero);
    // The panel remembers which hero the popup was opened for, and the finished video is credited
    // to that one.
    EXPECT_EQ(p.OpeningHero(), hero);
    Tap("VersusUnlockCharacterPopup", "watchAdsButton");
    EXPECT_EQ(placements.back(), "watch_video_ads");
    FinishVideo(true);
    Settle();
    // Unlike a trial this sets the owned state, and the hero's box has to drop its lock without
    // the panel being reopened.
    EXPECT_TRUE(Roster().IsUnlocked(hero));
    EXPECT_FALSE(p.heroBoxes.at(hero).locked);
    EXPECT_FALSE(ui.IsShown("VersusUnlockCharacterPopup", ""));
}

TEST_F(VersusPanelTest, TheInfoPopupCountsTheDaysRewardedWinsPerDifficulty) {
    GameDataManager& data = *GameDataManager::Ins();
    // Two rewarded wins are used up on Hard, so it shows 10 - 2 = 8 left while Easy and Extreme
    // stay at 10: the counts are kept per difficulty.
    data.ReduceVersusModeTimesRemain(VersusDifficult::Hard);
    data.ReduceVersusModeTimesRemain(VersusDifficult::Hard);
    const struct {
        VersusDifficult d;
        const char* reward;
        const char* level;
        const char* gold;
    } cases[] = {{VersusDifficult::Hard, "REWARD: 8/10", "HARD", "350"},
                 {VersusDifficult::Easy, "REWARD: 10/10", "EASY", "100"},
                 {VersusDifficult::Extreme, "REWARD: 10/10", "EXTREME", "500"}};
    for (const auto& c : cases) {
        // The popup takes the difficulty as its argument, so all three can be checked without
        // changing the game's chosen one.
        Open("VersusInfoPopup", {c.d});
        EXPECT_EQ(Text("VersusInfoPopup", "rewardText"), c.reward);
        EXPECT_EQ(Text("VersusInfoPopup", "aiLevelText"),
                  std::string("<color=#EF951A>AI</color> LEVEL: ") + c.level);
        EXPECT_EQ(Text("VersusInfoPopup", "goldReward"), c.gold);
    }
}

}  // namespace

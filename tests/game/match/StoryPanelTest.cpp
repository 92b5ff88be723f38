/*
 * Plays the story panel and the opponent popup through their buttons. Progress is won on the story
 * data before the panel opens, and the panel then has to show the open levels, stars, pointer and
 * map that follow from it. Clicking an open level leads to the popup, which sets up the match in
 * GameManager, can boost the level for a watched video and starts the game scene. Levels on the
 * panel are addressed from 0, while the popup takes its map and level from 1.
 */
#include <gtest/gtest.h>

#include "ModePanelKit.h"
#include "game/combat/EnemyAI.h"
#include "game/match/OpponentInformationPopup.h"
#include "game/match/StoryModeController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

class StoryPanelTest : public ModePanelFixture {
protected:
    StoryModeController& OpenStory() { return *Open<StoryModeController>("StoryModePanel"); }
    const StoryModeController::BattleController& Level(StoryModeController& p, int map, int l) {
        return p.maps[static_cast<std::size_t>(map)].levels[static_cast<std::size_t>(l)];
    }
    // A page that does not exist counts as not shown, so callers need no check for null.
    bool PageShown(StoryModeController& p, int map) {
        auto* page = p.maps[static_cast<std::size_t>(map)].page.Get();
        return page && page->ActiveInHierarchy();
    }
    // Progress goes through the story data and not the panel, so it has to be made before the
    // panel opens, which then draws it.
    void Win(int map, int level, int stars) {
        Story().SetCurrentMapIndex(map);
        Story().SetCurrentLevelIndex(level);
        Story().WinMap(stars);
    }
    std::string Popup(std::string_view element) { return ui.TextOf("OpponentInforPopup", element); }
};

TEST_F(StoryPanelTest, AFreshSaveOpensOnlyTheFirstLevelWithThePointerOverIt) {
    StoryModeController& p = OpenStory();
    // The tests index straight into these lists, so the sizes are asserted before anything reads
    // from them.
    ASSERT_EQ(p.maps.size(), 4u);
    ASSERT_EQ(p.maps[0].levels.size(), 18u);
    EXPECT_TRUE(PageShown(p, 0));
    EXPECT_FALSE(PageShown(p, 1));
    EXPECT_TRUE(Level(p, 0, 0).levelButton->interactable);
    EXPECT_FALSE(Level(p, 0, 1).levelButton->interactable);
    EXPECT_TRUE(Level(p, 0, 1).battleImage->grey);
    // The pointer marks the open level that has not been won yet, which on a fresh save is the
    // first one.
    EXPECT_TRUE(Level(p, 0, 0).pointer->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Level(p, 0, 1).pointer->gameObject().ActiveInHierarchy());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(p.miniMaps[static_cast<std::size_t>(i)].mapLock->ActiveInHierarchy()) << i;
    EXPECT_FALSE(p.miniMaps[0].mapLock->ActiveInHierarchy());
    EXPECT_TRUE(p.miniMaps[0].mapOutline->ActiveInHierarchy());

    // A grey level does nothing and makes no sound.
    const int before = clicks;
    // Click answers true because the button is there, not because it reacted. That is why the
    // sound counter and the absence of the popup are checked as well.
    EXPECT_TRUE(ui.Click(Level(p, 0, 1).levelButton->gameObject()));
    EXPECT_EQ(clicks, before);
    EXPECT_EQ(manager->GetPanel<OpponentInformationPopup>("OpponentInforPopup"), nullptr);
}

TEST_F(StoryPanelTest, ProgressShowsStarsAndTheFrontierMapWithItsPointer) {
    // Winning all 18 levels opens the second map. The first level gets 3 stars and the others 1.
    // The win after the loop moves the frontier on to index 1-1.
    for (int l = 0; l < 18; ++l)
        Win(0, l, l == 0 ? 3 : 1);
    Win(1, 0, 2);
    StoryModeController& p = OpenStory();
    EXPECT_TRUE(PageShown(p, 1)) << "the map where progress stands";
    EXPECT_FALSE(PageShown(p, 0));
    // Opening the panel also makes the frontier map the current one.
    EXPECT_EQ(Story().CurrentMapIndex(), 1);
    EXPECT_FALSE(Level(p, 0, 17).pointer->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(Level(p, 1, 1).pointer->gameObject().ActiveInHierarchy());
    const auto& first = Level(p, 0, 0);
    for (const auto& star : first.starImage)
        EXPECT_FALSE(star->grey);
    // Won with 2 stars: the images at index 0 and 1 are lit and the third is grey.
    const auto& second = Level(p, 1, 0);
    EXPECT_FALSE(second.starImage[1]->grey);
    EXPECT_TRUE(second.starImage[2]->grey);

    // Looking at a locked map: its cover shows and its buttons stay disabled.
    p.SelectMap(3);
    // A locked map can be looked at, so being shown says nothing about being open; the cover and
    // the disabled buttons do.
    EXPECT_TRUE(PageShown(p, 3));
    EXPECT_TRUE(p.maps[3].lockPanel->ActiveInHierarchy());
    EXPECT_FALSE(Level(p, 3, 0).levelButton->interactable);
}

TEST_F(StoryPanelTest, ALevelOpensItsOpponentWithTheRewardAndTheBoostKind) {
    // Three wins open levels 2, 3 and 4, the ones the table clicks. Without them their buttons
    // would be disabled and no popup would come.
    Win(0, 0, 1);
    Win(0, 1, 1);
    Win(0, 2, 1);
    StoryModeController& p = OpenStory();
    // The boost follows the level index in steps of three. Level 3 has index 2 and gives full
    // power, level 4 has index 3 and starts over with health, and level 2 has index 1 and gives
    // attack.
    const struct {
        int level;
        const char* boost;
        const char* gold;
        const char* gem;
    } cases[] = {
        {3, "FULL POWER", "350", "2"}, {4, "+30% HP", "200", "0"}, {2, "+30% ATK", "200", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The table counts levels from 1 as the popup does, so the panel is asked for one less.
        ASSERT_TRUE(ui.Click(Level(p, 0, c.level - 1).levelButton->gameObject()));
        Settle();
        auto* popup = manager->GetPanel<OpponentInformationPopup>("OpponentInforPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->openingMap, 1);
        EXPECT_EQ(popup->openingLevel, c.level);
        EXPECT_EQ(Popup("boostedText"), c.boost);
        EXPECT_EQ(Popup("goldText"), c.gold);
        EXPECT_EQ(Popup("gemText"), c.gem);
        EXPECT_EQ(Popup("watchVideoButtonText"), "WATCH VIDEO");
        EXPECT_FALSE(Popup("opponentName").empty());
        EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
        EXPECT_EQ(GameManager::enemyAI,
                  tw.Resources().Load<EnemyAI>(GameManager::StoryModeAIPath(1, c.level)));
        EXPECT_EQ(Story().CurrentLevelIndex(), c.level - 1);
        // Closed in each round, so the next click has to open the popup anew with the values of
        // its own level.
        ASSERT_TRUE(ui.Click("OpponentInforPopup", "CloseButton"));
        Settle();
    }
}

TEST_F(StoryPanelTest, AWatchedVideoBoostsTheLevelForOneMatchAndSurvivesAHeroChange) {
    Open<OpponentInformationPopup>("OpponentInforPopup", {1, 1});
    ASSERT_TRUE(ui.Click("OpponentInforPopup", "watchVideoButton"));
    EXPECT_EQ(placements, (std::vector<std::string>{"boosted"}));
    // Only a video watched to its end gives the boost. After an unfinished one the button must
    // still work, as the second click shows.
    FinishVideo(false);
    EXPECT_FALSE(Story().IsCurrentLevelBoosted()) << "an unfinished video changes nothing";
    EXPECT_EQ(Popup("watchVideoButtonText"), "WATCH VIDEO");

    ASSERT_TRUE(ui.Click("OpponentInforPopup", "watchVideoButton"));
    FinishVideo(true);
    EXPECT_TRUE(Story().IsCurrentLevelBoosted());
    EXPECT_EQ(Popup("watchVideoButtonText"), "BOOSTED");
    EXPECT_TRUE(ui.Find("OpponentInforPopup", "doneTick")->ActiveInHierarchy());
    // Once boosted the button is disabled, so no second video is spent on the same level.
    EXPECT_FALSE(ui.Find("OpponentInforPopup", "watchVideoButton")
                     ->GetComponent<eng::ui::Button>()
                     ->interactable);

    // Off to the hero selection and back without parameters: same level, still boosted.
    ASSERT_TRUE(ui.Click("OpponentInforPopup", "changeHeroButton"));
    tw.Step(0.6);
    // Stands for a choice made on the hero panel. The popup has to read the hero again when it
    // opens and not keep the name from before.
    currentHero = Hero::Geta;
    // Opened without parameters, the popup goes back to the level it had, so the boost and the
    // opponent are unchanged.
    Open<OpponentInformationPopup>("OpponentInforPopup");
    EXPECT_EQ(Popup("watchVideoButtonText"), "BOOSTED");
    EXPECT_EQ(Popup("playerName"),
              tw.Resources()
                  .Load<CharacterInformation>(GameManager::PlayerCharacterPath(Hero::Geta))
                  ->charName);
    EXPECT_EQ(GameManager::enemyAI,
              tw.Resources().Load<EnemyAI>(GameManager::StoryModeAIPath(1, 1)));

    // The fighter takes the boost at the start of the match: gone for the next try.
    StoryLevelBoost::Current()->ClearCurrentLevelBoost();
    // Given the same level again, the popup reads the boost from the story data, where it has just
    // been cleared, and offers the video anew.
    Open<OpponentInformationPopup>("OpponentInforPopup", {1, 1});
    EXPECT_EQ(Popup("watchVideoButtonText"), "WATCH VIDEO");
}

TEST_F(StoryPanelTest, FightLoadsTheGameSceneAndBackGoesHome) {
    OpenStory();
    ASSERT_TRUE(ui.Click("StoryModePanel", "backButton"));
    EXPECT_FALSE(ui.IsShown("StoryModePanel", ""));

    Open<OpponentInformationPopup>("OpponentInforPopup", {1, 1});
    ASSERT_TRUE(ui.Click("OpponentInforPopup", "FightButton"));
    // The whole list is compared, so going back above must not have loaded a scene.
    EXPECT_EQ(scenes, (std::vector<std::string>{"GameScene"}));
}

TEST_F(StoryPanelTest, ArrowsFollowTheMiniMapStrip) {
    StoryModeController& p = OpenStory();
    // The strip starts at its left end, where there is nothing to scroll back to. It shows three
    // of four maps, so a single step reaches the other end and the arrows change places.
    EXPECT_FALSE(ui.IsShown("StoryModePanel", "leftButton"));
    EXPECT_TRUE(ui.IsShown("StoryModePanel", "rightButton"));
    ASSERT_TRUE(ui.Click("StoryModePanel", "rightButton"));
    Settle();
    EXPECT_TRUE(ui.IsShown("StoryModePanel", "leftButton"));
    EXPECT_FALSE(ui.IsShown("StoryModePanel", "rightButton")) << "4 maps, 3 shown";
    (void)p;
}

}  // namespace

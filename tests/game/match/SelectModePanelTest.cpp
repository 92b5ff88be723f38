/*
 * Runs story, versus and training through the mode selection panel as rows of one table. For each
 * row the panel is opened for the mode, its title, AI level choice and reward are read, and then
 * the fight button is clicked. Fight has to close the panel, open the one belonging to the mode
 * and leave the choice in GameManager. The panel that was opened is closed again before the next
 * row.
 */
#include <gtest/gtest.h>

#include "ModePanelKit.h"
#include "game/match/SelectModePanel.h"

namespace {

class SelectModePanelTest : public ModePanelFixture {};

TEST_F(SelectModePanelTest, EachModeShowsItsRewardAndFightLeadsIntoIt) {
    const struct {
        GamePlayMode mode;
        const char* title;
        const char* gold;
        bool ai;
        const char* opens;
    } cases[] = {
        {GamePlayMode::Story, "STORY", "??", false, "StoryModePanel"},
        {GamePlayMode::Versus, "VERSUS", "350", true, "VersusModePanel"},
        {GamePlayMode::Trainning, "TRAINING", nullptr, false, "SelectHeroPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto& panel = *Open<SelectModePanel>("SelectModePanel", {c.mode});
        // The difficulty is picked before the mode, so selecting a mode must not put it back.
        panel.SelectDifficulty(VersusDifficult::Hard);
        panel.SelectMode(c.mode);
        EXPECT_EQ(ui.TextOf("SelectModePanel", "title"), c.title);
        EXPECT_EQ(ui.IsShown("SelectModePanel", "AILevel"), c.ai);
        // A null gold means the mode shows no reward at all.
        EXPECT_EQ(ui.IsShown("SelectModePanel", "reward"), c.gold != nullptr);
        if (c.gold) {
            EXPECT_EQ(ui.TextOf("SelectModePanel", "goldRewardText"), c.gold);
        }
        ASSERT_TRUE(ui.Click("SelectModePanel", "fightButton"));
        Settle();
        EXPECT_FALSE(ui.IsShown("SelectModePanel", ""));
        EXPECT_EQ(manager->CurrentPanel(), c.opens);
        EXPECT_EQ(GameManager::gameMode, c.mode);
        if (c.mode == GamePlayMode::Versus) {
            EXPECT_EQ(GameManager::versusDifficulty, VersusDifficult::Hard);
        }
        manager->CloseUI(c.opens);
    }
}

}  // namespace

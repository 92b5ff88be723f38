// The guided first match: sentences typed out, each lesson started after its sentence and
// completed only by the action it teaches, the skip, and the end that starts story level 1.
#include <gtest/gtest.h>

#include "ShellRig.h"
#include "game/app/SceneNames.h"
#include "game/app/TutorialController.h"
#include "game/app/TutorialPopup.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GamePlayMode.h"
#include "game/match/GameUIController.h"
#include "game/match/MatchControls.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/UICanvasManager.h"
#include "platform/input/InputAxes.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using shell_test::ShellRig;

// Extends the shell rig with the steps the tutorial tests repeat: reach the popup, tap through its
// sentences to a lesson, and wait for the popup to return. Popup() may give null while no canvas
// manager exists, so the helpers that read it check for that or ask PopupShown() first.
struct TutorialRig : ShellRig {
    TutorialRig() : ShellRig(false) {}

    TutorialPopup* Popup() {
        UICanvasManager* m = UICanvasManager::Ins();
        return m ? m->GetPanel<TutorialPopup>(PanelNames::TUTORIAL_POPUP) : nullptr;
    }
    bool PopupShown() { return ui.IsShown("GamePlay/TutorialPopup", ""); }
    // Two waits in order: first the popup has to be shown, then its opening animation has to end.
    // The && stops at the first failure, so a popup that never comes reports false without the
    // second wait.
    bool ReachTutorial() {
        return StepUntil([this] { return PopupShown(); }, 6) &&
               StepUntil([this] { return Popup() && !Popup()->isAnimating; }, 1);
    }
    int Lesson() { return TutorialController::Ins()->CurrentInstructionIndex(); }
    int Sentence() { return TutorialController::Ins()->CurrentSentenceIndex(); }
    GameUIController& Hud() { return *GameUIController::Ins(); }
    // Taps the box until the popup gives way to a lesson; the sentences each take two taps
    // (the first shows a sentence being typed whole).
    bool TapToLesson() {
        // The cap keeps a stuck popup from looping forever. The longest run is sentences 0 to 2,
        // at two taps each 6 taps, so 12 leaves room to spare.
        for (int taps = 0; taps < 12 && PopupShown(); ++taps) {
            if (!ui.Click("GamePlay/TutorialPopup", "boxButton"))
                return false;
            tw.StepFrames(1);
        }
        // The loop can also end on its cap, so the result is read only after this step, when a
        // closing popup has had time to go.
        tw.Step(0.6);  // the popup's closing animation
        return !PopupShown();
    }
    // Waits out a lesson's end: the popup is back.
    bool BackToStory() {
        // PopupShown() has to come first: it guards the Popup() call, whose result is used here
        // without a null check.
        return StepUntil([this] { return PopupShown() && !Popup()->isAnimating; }, 2);
    }
    // Gives null when the registered controller is of another type, so callers check the result
    // before using it.
    PlayerControls* Player() {
        return dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    }
    EnemyControls* Enemy() {
        return dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
    }
};

TEST(Tutorial, ASentenceIsTypedAndTheFirstTapShowsItWhole) {
    // Declared before the rig and so destroyed after it, which keeps the capture in place while
    // the rig is torn down.
    eng::LogCapture quiet;
    TutorialRig rig;
    ASSERT_TRUE(rig.ReachTutorial());
    TutorialPopup* popup = rig.Popup();
    EXPECT_EQ(rig.Sentence(), 0);
    // Read before the tap, so the box can be compared with the full sentence while only part of it
    // has been typed.
    const std::string whole = TutorialController::Ins()->GetCurrentSentence();
    ASSERT_TRUE(rig.ui.Click("GamePlay/TutorialPopup", "boxButton"));  // shows sentence 0 whole
    EXPECT_EQ(rig.ui.TextOf("GamePlay/TutorialPopup", "boxText"), whole);
    ASSERT_TRUE(rig.ui.Click("GamePlay/TutorialPopup", "boxButton"));  // sentence 1 starts
    EXPECT_EQ(rig.Sentence(), 1);
    // The second tap only starts sentence 1. The popup is typing again, and another tap would be
    // needed to complete it.
    EXPECT_TRUE(popup->isTextRunning);
    // The first letter at once, then one a frame.
    rig.tw.StepFrames(3);
    // One letter from the tap itself plus one for each of the 3 frames gives 4.
    EXPECT_EQ(rig.ui.TextOf("GamePlay/TutorialPopup", "boxText").size(), 4u);
}

// Plays all five lessons in order. The HUD's isTutorial flag is the signal throughout: it is false
// while a lesson waits for its action and turns true once that action is done, after which
// BackToStory() waits for the popup. Every stage relies on the one before it, so failures in the
// sequence stop the test.
TEST(Tutorial, EachLessonAdvancesOnlyOnItsOwnAction) {
    eng::LogCapture quiet;
    TutorialRig rig;
    ASSERT_TRUE(rig.ReachTutorial());
    ASSERT_TRUE(rig.TapToLesson());
    ASSERT_EQ(rig.Lesson(), 0) << "sentences 0 to 2, then the walking lesson";
    // The sentence index rests on the last one shown while the lesson runs.
    EXPECT_EQ(rig.Sentence(), 2);
    PlayerControls* player = rig.Player();
    EnemyControls* enemy = rig.Enemy();
    ASSERT_TRUE(player && enemy);
    EXPECT_TRUE(rig.ui.IsShown("GamePlay/GamePlayUI", "tutorialHand"));
    EXPECT_FALSE(rig.Hud().IsButtonUsable(ControlButton::Attack)) << "not taught yet";

    // Waiting does nothing; walking into the opponent's zone does.
    rig.tw.Step(2);
    EXPECT_FALSE(rig.PopupShown());
    EXPECT_FALSE(rig.Hud().isTutorial);
    eng::Axes(rig.tw.World()).SetAxis("Horizontal", 1);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Hud().isTutorial; }, 8)) << "never reached the zone";
    // The axis keeps its value until it is set again, so it is released here or the player would
    // walk on into the next lessons.
    eng::Axes(rig.tw.World()).SetAxis("Horizontal", 0);
    ASSERT_TRUE(rig.BackToStory());
    // Completing a lesson does not move the index. It becomes 1 only when the next lesson starts,
    // after the following sentence.
    EXPECT_EQ(rig.Lesson(), 0);

    ASSERT_TRUE(rig.TapToLesson());
    ASSERT_EQ(rig.Lesson(), 1);
    EXPECT_TRUE(rig.Hud().IsButtonUsable(ControlButton::Attack));
    EXPECT_FALSE(rig.Hud().IsButtonUsable(ControlButton::Surf));
    // A dash is no attack: the lesson waits for a hit.
    MatchControls& controls = *MatchControls::Current();
    // The condition also acts: every poll presses and releases Attack, so a press that only dashes
    // or misses is followed by another until one hits.
    ASSERT_TRUE(rig.StepUntil(
        [&] {
            controls.ButtonDown(ControlButton::Attack);
            controls.ButtonUp(ControlButton::Attack);
            return rig.Hud().isTutorial;
        },
        8))
        << "the attacks never hit";
    ASSERT_TRUE(rig.BackToStory());
    EXPECT_FALSE(rig.Hud().IsButtonUsable(ControlButton::Attack)) << "learnt: it rests";

    ASSERT_TRUE(rig.TapToLesson());
    ASSERT_EQ(rig.Lesson(), 2);
    controls.ButtonDown(ControlButton::Attack);  // a disabled button does not complete it
    controls.ButtonUp(ControlButton::Attack);
    // Leaves time for a wrongly accepted press to show before the flag is checked.
    rig.tw.Step(1);
    EXPECT_FALSE(rig.Hud().isTutorial);
    controls.ButtonDown(ControlButton::Surf);
    controls.ButtonUp(ControlButton::Surf);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Hud().isTutorial; }, 2)) << "the dash";
    ASSERT_TRUE(rig.BackToStory());

    ASSERT_TRUE(rig.TapToLesson());
    ASSERT_EQ(rig.Lesson(), 3);
    EXPECT_TRUE(rig.Hud().isEnemyAbleToUseAI) << "the opponent fights back to be blocked";
    // Defend is held through the whole wait, because the lesson ends on a blocked hit and the
    // moment of that hit depends on the opponent's AI. That is also why the limit of 15 is the
    // longest here.
    controls.ButtonDown(ControlButton::Defend);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Hud().isTutorial; }, 15)) << "no hit blocked";
    controls.ButtonUp(ControlButton::Defend);
    // The opponent is passive again once the lesson is learnt.
    EXPECT_FALSE(rig.Hud().isEnemyAbleToUseAI);
    ASSERT_TRUE(rig.BackToStory());

    ASSERT_TRUE(rig.TapToLesson());
    ASSERT_EQ(rig.Lesson(), 4) << "sentences 6 and 7 come between";
    // Lesson 3 followed sentence 5, so two sentences, or four taps, lie between it and this
    // lesson.
    EXPECT_EQ(rig.Sentence(), 7);
    controls.ButtonDown(ControlButton::SuperSayan);
    controls.ButtonUp(ControlButton::SuperSayan);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Hud().isTutorial; }, 6)) << "no transformation";
    ASSERT_TRUE(rig.BackToStory());

    // The last sentence, then the tutorial is done and story map 1 level 1 loads.
    for (int taps = 0; taps < 4 && rig.Sentence() != TutorialPopup::kLastSentence; ++taps)
        ASSERT_TRUE(rig.ui.Click("GamePlay/TutorialPopup", "boxButton"));
    // The loop stops as soon as the last sentence starts typing, so exactly two taps remain: one
    // to show it whole and one to finish.
    ASSERT_EQ(rig.Sentence(), TutorialPopup::kLastSentence);
    ASSERT_TRUE(rig.ui.Click("GamePlay/TutorialPopup", "boxButton"));  // whole
    ASSERT_TRUE(rig.ui.Click("GamePlay/TutorialPopup", "boxButton"));  // the end
    // Checked with no step in between: the final tap itself marks the tutorial done, clears the
    // lesson index to -1 and selects story mode.
    EXPECT_FALSE(GameDataManager::Ins()->IsFirstTimesPlayed());
    EXPECT_EQ(rig.Lesson(), -1);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
    // Hud() is looked up again on each poll, so the check reads whichever HUD is current while the
    // level loads.
    ASSERT_TRUE(rig.StepUntil(
        [&] {
            return rig.Hud().isTutorial == false && GameManager::gameMode == GamePlayMode::Story &&
                   rig.ui.IsShown("GamePlay/GamePlayUI", "") && !rig.PopupShown();
        },
        5));
}

TEST(Tutorial, SkippingMarksItDoneAndStartsStoryLevelOne) {
    eng::LogCapture quiet;
    {
        TutorialRig rig;
        ASSERT_TRUE(rig.ReachTutorial());
        ASSERT_TRUE(rig.ui.Click("GamePlay/TutorialPopup", "skipButton"));
        // Gives the confirmation popup time to open before its button is pressed.
        rig.tw.Step(0.6);
        ASSERT_TRUE(rig.ui.Click("YesOrNoPopup", "yesButton"));
        // The answer takes effect within the click. Only the scene change needs the steps that
        // follow.
        EXPECT_FALSE(GameDataManager::Ins()->IsFirstTimesPlayed());
        EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
        rig.tw.Step(3);
        EXPECT_EQ(rig.Scene(), SceneNames::GAME_SCENE);
        EXPECT_NE(GameUIController::Ins(), nullptr);
    }
}

}  // namespace

/*
 * Checks the yes/no popup: the question passed at opening selects the text and the action behind
 * Yes, while No and Close just close it. Ask opens the popup and waits until it is at rest; the
 * tests then click buttons by name and read the effects from links, whose hooks count calls
 * instead of carrying them out. Skipping the tutorial also fills the static match setup in
 * GameManager, so the tests that run it bind the records first and unbind them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestRig.h"
#include "game/match/ModeDataBoot.h"
#include "game/match/StoryModeData.h"
#include "game/ui/YesOrNoPopup.h"
#include "platform/resources/Resources.h"

namespace ui_test {
namespace {

using Q = YesOrNoQuestion;

class YesOrNoPopupTest : public UIFixture {
protected:
    // The manager caches the popup, so asking again within a test runs Init on the same object,
    // which may still hold the previous question.
    YesOrNoPopup& Ask(API::UI::UIParams parameters) {
        YesOrNoPopup* p = Open<YesOrNoPopup>("YesOrNoPopup", parameters);
        EXPECT_NE(p, nullptr);
        FinishAnimations();
        return *p;
    }
    bool Shown() const { return ui.IsShown("YesOrNoPopup", ""); }
    std::string Question() const { return ui.TextOf("YesOrNoPopup", "mainText"); }
    // Compared with the expected total, this sum exposes an action that should not have run. The
    // click sound is left out because a button tap adds to it anyway.
    int OtherCalls() const {
        return links.backToHome + links.resetTutorialIndex + links.initVersus +
               links.socialLogouts + links.startCheckSocialStatus +
               static_cast<int>(links.loadedScenes.size());
    }
};

TEST_F(YesOrNoPopupTest, EachQuestionShowsItsTextAndYesRunsItsAction) {
    // The match setup loads the records of the hero it is given.
    eng::Resources records(CLASHLINE_ASSET_DIR);
    // Needed before Yes is clicked on SkipTutorial, whose action loads records. The resources are
    // a local object, so the Unbind at the end has to run before they are destroyed.
    GameManager::Bind(records);
    // The checks in the table are lambdas without captures; this type hands them the hook counts
    // and the records in one argument.
    struct Calls : LinkCalls {
        eng::Resources* records;
    };
    struct Case {
        Q question;
        const char* text;
        bool staysOpen;
        std::function<void(const Calls&)> check;
    };
    const Case cases[] = {
        {Q::SkipTutorial,
         "DO YOU REALLY WANT TO SKIP THE TUTORIAL? REMIND THAT YOU CANNOT GO BACK TO PLAY THE "
         "TUTORIAL AGAIN.",
         true,
         [](const Calls& l) {
             EXPECT_EQ(l.resetTutorialIndex, 1);
             EXPECT_EQ(l.loadedScenes, (std::vector<std::string>{"GameScene"}));
             EXPECT_EQ(GameManager::playerPlayingHero, Hero::Kell) << "the roster's hero";
             EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
             EXPECT_NE(GameManager::playerStats, nullptr);
             // Resources returns the same object for the same path, so equal pointers prove which
             // record was chosen.
             EXPECT_EQ(GameManager::playerStats,
                       l.records->Load<PlayerStats>(GameManager::PlayerStatsPath(Hero::Kell)));
             EXPECT_NE(GameManager::enemyAI, nullptr);
             EXPECT_EQ(GameManager::enemyAI,
                       l.records->Load<EnemyAI>(GameManager::StoryModeAIPath(1, 1)));
             // The in-match panel reads the level from the story data: map 1's first level
             // introduces no skill yet, whatever level was chosen before.
             EXPECT_EQ(StoryModeData::CurrentStoryLevel().map, 1);
             EXPECT_EQ(StoryModeData::CurrentStoryLevel().level, 1);
         }},
        {Q::BackToHome,
         "YOU WILL LOST ALL OF YOUR CURRENT PROGRESS. DO YOU REALLY WANT TO GO BACK?", true,
         [](const Calls& l) { EXPECT_EQ(l.backToHome, 1); }},
        {Q::VersusRepick, "DO YOU WANT TO REPICK THE CHARACTERS?", false,
         [](const Calls& l) { EXPECT_EQ(l.initVersus, 1); }},
        {Q::SocialLogout,
         "YOU HAVE ALREADY LOGGIN TO YOUR FACEBOOK ACCOUNT. DO YOU WANT TO LOGOUT?", false,
         [](const Calls& l) {
             EXPECT_EQ(l.socialLogouts, 1);
             EXPECT_EQ(l.startCheckSocialStatus, 0) << "only once the logout completes";
         }},
    };
    CreateModeData(tw.World());
    // Moves the story away from its start, so that map 1, level 1 in the SkipTutorial check has to
    // come from the action and not from an untouched default.
    StoryModeData::Ins()->PlayLevel(3, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.question));
        // The installed hooks hold the address of links; assigning a new value resets the counts
        // and keeps that address valid.
        links = LinkCalls{};
        links.Install();
        YesOrNoPopup& p = Ask({c.question});
        EXPECT_EQ(p.currentYesOrNoQuestion, c.question);
        EXPECT_EQ(Question(), c.text);
        ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
        EXPECT_EQ(links.clicks, 1);
        FinishAnimations();
        EXPECT_EQ(Shown(), c.staysOpen);
        // Copies the counts only after the animations, since some actions wait until the popup has
        // closed.
        c.check(Calls{links, &records});
        // SkipTutorial makes two calls, the tutorial index reset and the scene load; the other
        // questions make one.
        EXPECT_EQ(OtherCalls(), c.question == Q::SkipTutorial ? 2 : 1) << "nothing else ran";
        if (c.staysOpen)
            manager->CloseUI("YesOrNoPopup");
    }
    GameManager::Unbind();
}

TEST_F(YesOrNoPopupTest, RepickReinitialisesTheVersusPanelOnlyOnceThePopupHasClosed) {
    Ask({Q::VersusRepick});
    bool hidden = false;
    // Runs inside the hook call and so records whether the popup was hidden at that moment, which
    // a check made afterwards could not tell.
    links.onFollowUp = [&] { hidden = !Shown(); };
    ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
    // Still within the 0.5 s closing animation, so the action has to be waiting.
    tw.Step(0.3);
    EXPECT_EQ(links.initVersus, 0);
    FinishAnimations();
    EXPECT_EQ(links.initVersus, 1);
    EXPECT_TRUE(hidden);
}

TEST_F(YesOrNoPopupTest, LogoutCompletionChecksTheSocialStatusWhateverItsOutcome) {
    for (const bool outcome : {true, false}) {
        SCOPED_TRACE(outcome);
        links = LinkCalls{};
        links.Install();
        Ask({Q::SocialLogout});
        ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
        FinishAnimations();
        EXPECT_FALSE(Shown()) << "closed at once, without waiting for the backend";
        ASSERT_TRUE(links.pendingLogout);
        // The hook merely stored the callback, so the logout stays pending until the test
        // completes it here.
        links.pendingLogout(outcome);
        EXPECT_EQ(links.startCheckSocialStatus, 1);
    }
}

TEST_F(YesOrNoPopupTest, DoubleTapOnYesRunsTheActionOnce) {
    eng::Resources records(CLASHLINE_ASSET_DIR);
    GameManager::Bind(records);
    struct Case {
        Q question;
        // Points to the counter that belongs to the question, so that one loop can serve the four
        // of them.
        int LinkCalls::*count;
    };
    const Case cases[] = {
        {Q::SkipTutorial, &LinkCalls::resetTutorialIndex},
        {Q::BackToHome, &LinkCalls::backToHome},
        {Q::VersusRepick, &LinkCalls::initVersus},
        {Q::SocialLogout, &LinkCalls::socialLogouts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.question));
        links = LinkCalls{};
        links.Install();
        Ask({c.question});
        ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
        // The popup is still on the screen after 0.2 s, even for a question that closes it, so the
        // second tap does reach the button and has to be ignored by the popup.
        tw.Step(0.2);
        ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
        FinishAnimations();
        if (Shown()) {  // the questions whose popup stays open: a later tap
            ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
            FinishAnimations();
        }
        EXPECT_EQ(links.*c.count, 1);
        if (Shown())
            manager->CloseUI("YesOrNoPopup");
        FinishAnimations();
        // The counts are not reset before this opening, so an action that runs again takes its
        // counter from 1 to 2.
        Ask({c.question});
        ASSERT_TRUE(ui.Click("YesOrNoPopup", "yesButton"));
        FinishAnimations();
        EXPECT_EQ(links.*c.count, 2) << "a new opening asks again";
        if (Shown())
            manager->CloseUI("YesOrNoPopup");
    }
    GameManager::Unbind();
}

TEST_F(YesOrNoPopupTest, NoAndCloseOnlyClose) {
    for (const char* button : {"noButton", "closeButton"}) {
        SCOPED_TRACE(button);
        links = LinkCalls{};
        links.Install();
        Ask({Q::BackToHome});
        ASSERT_TRUE(ui.Click("YesOrNoPopup", button));
        FinishAnimations();
        EXPECT_FALSE(Shown());
        EXPECT_EQ(links.clicks, 1);
        EXPECT_EQ(OtherCalls(), 0);
    }
}

TEST_F(YesOrNoPopupTest, OpenedWithoutAQuestionAsksTheLastOneAgain) {
    Ask({Q::VersusRepick});
    manager->CloseUI("YesOrNoPopup");
    // Empty parameters leave the question of the earlier opening in place, which works because
    // closing hides the cached popup without destroying it.
    YesOrNoPopup& p = Ask({});
    EXPECT_EQ(p.currentYesOrNoQuestion, Q::VersusRepick);
    EXPECT_EQ(Question(), "DO YOU WANT TO REPICK THE CHARACTERS?");
    // The name is put into the sentence in upper case.
    EXPECT_EQ(YesOrNoPopup::SocialLogoutText("Twitter"),
              "YOU HAVE ALREADY LOGGIN TO YOUR TWITTER ACCOUNT. DO YOU WANT TO LOGOUT?");
}

}  // namespace
}  // namespace ui_test

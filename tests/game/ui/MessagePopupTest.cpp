/*
 * Exercises the one message popup that serves ten kinds of notice, from a plain error to a
 * purchase question. Tests open it with a parameter list, tap its buttons and check the text, the
 * visible buttons and the calls recorded in links, which stands in for the rest of the game. Most
 * actions have two stages: something happens at the tap, and a follow-up runs only when the
 * closing animation has ended. For that reason FinishAnimations separates the two groups of
 * checks. The popup is cached between openings, so values from an earlier opening can still be
 * there in a later one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UITestRig.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/ShopType.h"
#include "platform/log/Log.h"

namespace ui_test {
namespace {

using K = MessagePopupType;

// The buttons whose visibility depends on the kind, plus the header close. A button missing from
// this list would go unnoticed by ShownButtons.
const char* const kButtons[] = {"headerCloseButton", "closeButton", "goToShopButton",
                                "confirmButton", "rateButton"};
// The words are upper case but the color tags keep their lower-case name, so upper-casing has to
// leave the markup alone.
constexpr const char* kGoldQuestion =
    "DO YOU WANT TO SPEND <color=#F9C909>300 GOLD</color> TO UNLOCK "
    "<color=#3997EA>ASUKA</color>?";

class MessagePopupTest : public UIFixture {
protected:
    // Waits for the opening animation as well, since a popup ignores requests to close while it is
    // still opening. Tests that need the opening phase call Open directly.
    MessagePopup& Show(const API::UI::UIParams& parameters) {
        MessagePopup* p = Open<MessagePopup>("MessagePopup", parameters);
        EXPECT_NE(p, nullptr);
        FinishAnimations();
        return *p;
    }
    std::set<std::string> ShownButtons() const {
        std::set<std::string> out;
        for (const char* b : kButtons) {
            if (ui.IsShown("MessagePopup", b))
                out.insert(b);
        }
        return out;
    }
    std::string Message() const { return ui.TextOf("MessagePopup", "informationText"); }
    bool PopupShown() const { return ui.IsShown("MessagePopup", ""); }
    // Null until the shop has been opened for the first time.
    TestMenuPanel* Shop() const { return manager->GetPanel<TestMenuPanel>("ShopPanel"); }
};

TEST_F(MessagePopupTest, EachKindShowsItsTextInUpperCaseWithItsButtonAndTheHeaderClose) {
    struct Case {
        K kind;
        // The positions are fixed: kind, name of the asking panel, price, hero. Names are wrapped
        // in std::string because std::any would otherwise hold a const char*, and a cast to
        // std::string would then fail.
        API::UI::UIParams parameters;
        const char* button;
        std::string text;
    };
    const std::string error =
        "AN ERROR OCCURS. PLEASE CHECK YOUR INTERNET CONNECTION AND TRY AGAIN LATER.";
    const Case cases[] = {
        {K::NoInternet,
         {K::NoInternet},
         "closeButton",
         "NO INTERNET CONNECTION. PLEASE TRY AGAIN LATER."},
        {K::Rate,
         {K::Rate},
         "rateButton",
         "HAVING FUN? PLEASE TELL US YOUR THINKING BY CLICK THE RATE BUTTON. IT WILL HELPS US A "
         "LOT."},
        {K::ErrorOccur, {K::ErrorOccur}, "closeButton", error},
        {K::SurvivalError, {K::SurvivalError}, "closeButton", error},
        {K::VideoUnavailable, {K::VideoUnavailable}, "closeButton", "PREPARING VIDEO."},
        {K::CommingSoon, {K::CommingSoon}, "closeButton", "COMMING SOON."},
        {K::EnoughGold,
         {K::EnoughGold, std::string("HomePanel"), 300, Hero::Asuka},
         "confirmButton",
         kGoldQuestion},
        {K::NotEnoughGold,
         {K::NotEnoughGold, std::string("HomePanel")},
         "goToShopButton",
         "NOT ENOUGH GOLD."},
        {K::EnoughGem,
         {K::EnoughGem, std::string("HomePanel"), 12, Hero::GomuSS},
         "confirmButton",
         "DO YOU WANT TO SPEND <color=#50D0C3>12 GEMS</color> TO UNLOCK "
         "<color=#3997EA>GOMUSS</color>?"},
        {K::NotEnoughGem,
         {K::NotEnoughGem, std::string("HomePanel")},
         "goToShopButton",
         "NOT ENOUGH GEM."},
    };
    // One cached popup through every kind, in both directions, as the game re-uses it.
    for (int pass = 0; pass < 2; ++pass) {
        // Must match the number of rows in the table, as must the 9 below.
        for (int i = 0; i < 10; ++i) {
            // Running the table backwards gives a kind a different predecessor: Rate comes after
            // NoInternet in the first pass and after ErrorOccur in the second. A button or text
            // left over from the previous kind would therefore show up in one pass or the other.
            const Case& c = cases[pass == 0 ? i : 9 - i];
            SCOPED_TRACE(static_cast<int>(c.kind));
            MessagePopup& p = Show(c.parameters);
            EXPECT_EQ(p.currentMessageType, c.kind);
            EXPECT_EQ(ShownButtons(), (std::set<std::string>{"headerCloseButton", c.button}));
            EXPECT_EQ(Message(), c.text);
        }
    }
}

TEST_F(MessagePopupTest, PurchaseQuestionPutsThePriceThenTheHerosNameInUpperCase) {
    EXPECT_EQ(MessagePopup::PurchaseQuestion(K::EnoughGold, 300, Hero::Asuka), kGoldQuestion);
    Show({K::EnoughGold, std::string("HomePanel"), 300, Hero::Asuka});
    // Joins the parsed runs to get the sentence as the player reads it. Had a tag been malformed,
    // its characters would appear in the joined text.
    const auto* text = ui.Find("MessagePopup", "informationText")->GetComponent<eng::ui::Text>();
    std::string plain;
    for (const eng::ui::TextRun& run : text->Parsed().runs)
        plain += run.text;
    EXPECT_EQ(plain, "DO YOU WANT TO SPEND 300 GOLD TO UNLOCK ASUKA?") << "tags are markup";
}

TEST_F(MessagePopupTest, ConfirmTakesThePriceClosesAndThenTellsTheAskingPanel) {
    struct Case {
        const char* asker;
        K kind;
        int goldTaken, rubyTaken;
        // A pointer to the counter that should go up for this asker, so one loop can check a
        // different field per row.
        int LinkCalls::*followUp;  // null: nothing more
    };
    const Case cases[] = {
        {"VersusModePanel", K::EnoughGold, 300, 0, &LinkCalls::unlockVersusHero},
        {"SelectHeroPanel", K::EnoughGold, 300, 0, &LinkCalls::buySelectedHero},
        {"HomePanel", K::EnoughGem, 0, 300, &LinkCalls::unlockHomeHero},
        {"StoryModePanel", K::EnoughGold, 300, 0, nullptr},
        {"", K::EnoughGem, 0, 300, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asker);
        // Fresh counters bring the balance back to 1000 gold and 50 rubies for each row. They also
        // drop the previous row's onFollowUp, which captured variables of an iteration that has
        // ended.
        links = LinkCalls{};
        links.Install();
        // Opened for each asker, not just the versus panel, so the end of the loop can tell
        // whether it was closed or left alone.
        auto* unlock = Open<TestMenuPanel>("VersusUnlockCharacterPopup");
        MessagePopup& p = Show({c.kind, std::string(c.asker), 300, Hero::Asuka});
        bool hiddenAtFollowUp = false;
        // Records the popup's state at the very moment the follow-up is called, since afterwards
        // it would be hidden either way.
        links.onFollowUp = [&] { hiddenAtFollowUp = !p.gameObject().ActiveSelf(); };

        ASSERT_TRUE(ui.Click("MessagePopup", "confirmButton"));
        // Checked before any frame is stepped: the price is taken at the tap itself, for example
        // 1000 - 300 = 700 gold, while the follow-up waits for the close.
        EXPECT_EQ(links.gold, 1000 - c.goldTaken);
        EXPECT_EQ(links.ruby, 50 - c.rubyTaken);
        EXPECT_EQ(links.clicks, 0) << "confirm plays no click";
        const int followUps = links.unlockVersusHero + links.buySelectedHero + links.unlockHomeHero;
        EXPECT_EQ(followUps, 0) << "not before the popup has closed";
        FinishAnimations();
        EXPECT_FALSE(PopupShown());
        if (c.followUp) {
            EXPECT_EQ(links.*c.followUp, 1);
            EXPECT_TRUE(hiddenAtFollowUp);
        }
        // The sum catches a follow-up meant for another asker, which the single counter above
        // would miss.
        EXPECT_EQ(links.unlockVersusHero + links.buySelectedHero + links.unlockHomeHero,
                  c.followUp ? 1 : 0);
        const bool versus = std::string(c.asker) == "VersusModePanel";
        EXPECT_EQ(unlock->gameObject().ActiveSelf(), !versus)
            << "the versus unlock popup is closed for the versus panel only";
        // For the other askers the unlock popup is still open and has to be closed by hand before
        // the next row.
        if (!versus)
            manager->CloseUI(*unlock);
    }
}

// The second tap lands 0.2 s into a half-second close, when the button can still be hit. Only the
// first tap may take effect. A price taken twice would leave 400 gold instead of 700.
TEST_F(MessagePopupTest, DoubleTapWithinTheClosingAnimationRunsTheFollowUpOnce) {
    struct Case {
        const char* button;
        API::UI::UIParams parameters;
    };
    const Case cases[] = {
        {"goToShopButton", {K::NotEnoughGem, std::string("SelectHeroPanel")}},
        {"confirmButton", {K::EnoughGold, std::string("SelectHeroPanel"), 300, Hero::Kell}},
        {"rateButton", {K::Rate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        links = LinkCalls{};
        links.Install();
        Show(c.parameters);
        ASSERT_TRUE(ui.Click("MessagePopup", c.button));
        tw.Step(0.2);
        ASSERT_TRUE(ui.Click("MessagePopup", c.button));
        FinishAnimations();
        EXPECT_FALSE(PopupShown());
        if (std::string(c.button) == "confirmButton") {
            EXPECT_EQ(links.gold, 700) << "the price is taken once";
            EXPECT_EQ(links.buySelectedHero, 1);
        } else if (std::string(c.button) == "rateButton") {
            EXPECT_EQ(links.rateApp, 1) << "the store page opens once";
        } else {
            // The click sound is played at each tap, before it is known whether the close is
            // accepted, so the sound count is 2 although the shop opens once.
            EXPECT_EQ(links.clicks, 2) << "each tap clicks";
            ASSERT_NE(Shop(), nullptr);
            EXPECT_EQ(Shop()->inits.size(), 1u);
        }
    }
}

TEST_F(MessagePopupTest, ConfirmWhileThePopupIsStillOpeningIsIgnored) {
    // Uses Open rather than Show to stay inside the opening animation: 0.4 s is short of its 0.5
    // s.
    Open("MessagePopup", {K::EnoughGold, std::string("HomePanel"), 300, Hero::Asuka});
    tw.Step(0.4);
    ASSERT_TRUE(ui.Click("MessagePopup", "confirmButton"));
    FinishAnimations();
    // Taking the price here would leave a paid popup on screen, ready to charge again. The tap
    // must therefore do nothing at all until the popup can actually close.
    EXPECT_EQ(links.gold, 1000) << "the close would have been dropped: nothing is taken";
    EXPECT_TRUE(PopupShown());
    ASSERT_TRUE(ui.Click("MessagePopup", "confirmButton"));
    FinishAnimations();
    EXPECT_EQ(links.gold, 700);
    EXPECT_EQ(links.unlockHomeHero, 1);
}

// The asking panel is the same in each row, so the closing of the unlock popup can depend only on
// the game mode. That differs from confirming a purchase, where the asker's name decides.
TEST_F(MessagePopupTest, GoToShopOpensTheShopOnTheMissingCurrencysTab) {
    struct Case {
        K kind;
        GamePlayMode mode;
        ShopType tab;
    };
    const Case cases[] = {
        {K::NotEnoughGold, GamePlayMode::None, ShopType::Coin},
        {K::NotEnoughGem, GamePlayMode::Story, ShopType::Gem},
        {K::NotEnoughGem, GamePlayMode::Versus, ShopType::Gem},
    };
    for (const Case& c : cases) {
        // Puts kind and mode into one number, so a failing row can be told apart from another with
        // the same kind.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.mode));
        GameManager::gameMode = c.mode;
        auto* unlock = Open<TestMenuPanel>("VersusUnlockCharacterPopup");
        Show({c.kind, std::string("VersusModePanel")});
        // The shop panel is kept between rows and its list of openings keeps growing, so the check
        // is for one more than before and not for a fixed count.
        const std::size_t before = Shop() ? Shop()->inits.size() : 0;
        ASSERT_TRUE(ui.Click("MessagePopup", "goToShopButton"));
        FinishAnimations();
        ASSERT_NE(Shop(), nullptr);
        ASSERT_EQ(Shop()->inits.size(), before + 1);
        const API::UI::UIParams& shop = Shop()->inits.back();
        ASSERT_EQ(shop.size(), 2u);
        // The asker's name is passed on first and the tab second, and the shop relies on that
        // order.
        EXPECT_EQ(std::any_cast<std::string>(shop[0]), "VersusModePanel");
        EXPECT_EQ(std::any_cast<ShopType>(shop[1]), c.tab);
        EXPECT_EQ(manager->CurrentPanel(), "ShopPanel");
        EXPECT_EQ(unlock->gameObject().ActiveSelf(), c.mode != GamePlayMode::Versus);
        if (c.mode != GamePlayMode::Versus)
            manager->CloseUI(*unlock);
    }
}

TEST_F(MessagePopupTest, SurvivalErrorCloseGoesHomeAndLeavesThePopupOpen) {
    // Both close buttons lead home for this kind. The popup stays up, so the second round opens it
    // while it is already showing.
    for (const char* button : {"closeButton", "headerCloseButton"}) {
        SCOPED_TRACE(button);
        links = LinkCalls{};
        links.Install();
        Show({K::SurvivalError});
        ASSERT_TRUE(ui.Click("MessagePopup", button));
        FinishAnimations();
        EXPECT_EQ(links.backToHome, 1);
        EXPECT_EQ(links.clicks, 1);
        EXPECT_TRUE(PopupShown());
    }
    // Any other kind simply closes.
    Show({K::ErrorOccur});
    ASSERT_TRUE(ui.Click("MessagePopup", "closeButton"));
    FinishAnimations();
    EXPECT_FALSE(PopupShown());
    // The counter still holds the 1 from the last round of the loop, since links was not replaced.
    // An unchanged value means that this close did not go home.
    EXPECT_EQ(links.backToHome, 1);

    // Unlinked, the way home is a warning, not a crash.
    UILinks::Reset();
    eng::LogCapture log;
    Show({K::SurvivalError});
    ASSERT_TRUE(ui.Click("MessagePopup", "headerCloseButton"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "GameUIController.BackToHome is not linked"));
}

TEST_F(MessagePopupTest, RateOpensTheStorePageAndCloses) {
    Show({K::Rate});
    ASSERT_TRUE(ui.Click("MessagePopup", "rateButton"));
    FinishAnimations();
    EXPECT_EQ(links.rateApp, 1);
    EXPECT_EQ(links.clicks, 1);
    EXPECT_FALSE(PopupShown());
}

// The popup object is reused, so a field not supplied keeps what the previous opening stored. The
// first opening fills all four values and the later ones leave some out.
TEST_F(MessagePopupTest, MissingOrMistypedParametersKeepTheEarlierValues) {
    MessagePopup& p = Show({K::EnoughGold, std::string("HomePanel"), 300, Hero::Asuka});
    eng::LogCapture log;
    Show({K::NotEnoughGem});
    EXPECT_EQ(p.lastOpenPanel, "HomePanel");
    EXPECT_EQ(p.heroValue, 300);
    EXPECT_EQ(p.openingHero, Hero::Asuka);
    // The price is given as text here. It is rejected with an error and 300 stays, while the valid
    // values before it are still taken. Parameter 2 in the message counts from zero, which makes
    // it the price.
    Show({static_cast<int>(K::NotEnoughGold), std::string("SelectHeroPanel"), std::string("9")});
    EXPECT_EQ(p.currentMessageType, K::NotEnoughGold) << "a kind given as its number";
    EXPECT_EQ(p.lastOpenPanel, "SelectHeroPanel");
    EXPECT_EQ(p.heroValue, 300);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'MessagePopup': parameter 2"));
    // The asker kept from before is the one the shop hears of.
    Show({K::NotEnoughGem});
    ASSERT_TRUE(ui.Click("MessagePopup", "goToShopButton"));
    FinishAnimations();
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(Shop()->inits.back()[0]), "SelectHeroPanel");
}

TEST_F(MessagePopupTest, TheDimmedBlockerKeepsTapsFromThePanelBelow) {
    Open("TestMenu");
    // Confirms the button is visible first, so the failed tap below is due to the blocker and not
    // to a missing button.
    ASSERT_TRUE(ui.IsShown("TestMenu", "actionButton"));
    Show({K::NoInternet});
    EXPECT_FALSE(ui.Click("TestMenu", "actionButton"));
    std::vector<std::string> sprites;
    // The draw list runs from back to front. The first green button comes before the dim image, so
    // it belongs to the menu beneath, and the rest of the popup follows the dim. Sprites of the
    // test panels are filtered out, and an image without a sprite is listed as the dim.
    for (const eng::ui::DrawCommand& c : eng::ui::UISystem::Of(tw.World()).DrawList()) {
        if (c.kind == eng::ui::DrawCommand::Kind::Image && !c.sprite.starts_with("UI/Test"))
            sprites.push_back(c.sprite.empty() ? "<dim>" : c.sprite);
    }
    EXPECT_EQ(sprites, (std::vector<std::string>{"UI/ButtonGreen", "<dim>", "UI/PopupFrame",
                                                 "UI/IconClose", "UI/ButtonGreen"}));
}

}  // namespace
}  // namespace ui_test

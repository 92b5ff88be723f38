// Hero selection: the owned heroes first, the price tags of each kind of price, buying with
// exactly enough and one short, unlocking by videos, the current hero, and training's free trial
// on its ten-minute clock.
#include "game/progress/SelectHeroController.h"

#include <gtest/gtest.h>

#include "EconomyRig.h"
#include "game/progress/HeroBox.h"
#include "game/progress/RewardPopup.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/PanelNames.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace economy_test {
namespace {

constexpr std::string_view kPanel = PanelNames::SELECT_HERO_PANEL;

// Taps go through the same element names a player would hit, while rosters, balances and the panel
// object are read directly to check the outcome.
class SelectHeroTest : public EconomyFixture {
protected:
    SelectHeroTest() {
        // Scene loads are only written down in `scenes`, so a tap that starts a fight leaves the
        // panel in place for the checks that follow.
        UILinks::Get().loadScene = [this](std::string_view scene) { scenes.emplace_back(scene); };
    }
    // The mode is stored before the panel opens, because what the panel shows, such as the fight
    // button, depends on it. A failed open is recorded by EXPECT_NE but still returns null.
    SelectHeroController* OpenHeroes(GamePlayMode mode = GamePlayMode::None) {
        GameManager::gameMode = mode;
        auto* panel = Open<SelectHeroController>(kPanel);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    ::testing::AssertionResult Tap(std::string_view panel, const std::string& element) {
        return ui.Click(panel, element);
    }
    ::testing::AssertionResult Pick(Hero hero) {
        // A box is found by its object name, "HeroBox" plus the hero's own name: Hero::Kell gives
        // "HeroBoxKell". Renaming either side breaks every Pick.
        return Tap(kPanel, "HeroBox" + std::string(ToString(hero)));
    }
    bool Shown(const char* element) const { return ui.IsShown(kPanel, element); }
    // The element must exist, as the result of Find is dereferenced unchecked.
    float X(const char* element) const {
        return eng::ui::RectTransform::Of(*ui.Find(kPanel, element)).anchoredPosition.x;
    }
    std::string TextOf(const char* element) const { return ui.TextOf(kPanel, element); }
    // Reads the order from the children of the holder, which is the order on screen, and not from
    // the `heroBoxes` lookup. Each child must carry a HeroBox.
    std::vector<Hero> Order(const SelectHeroController& panel) const {
        std::vector<Hero> out;
        const eng::Transform& holder = panel.heroBoxesHolder->transform();
        for (int i = 0; i < holder.ChildCount(); ++i)
            out.push_back(holder.GetChild(i)->gameObject().GetComponent<HeroBox>()->hero);
        return out;
    }
    HeroesData& Roster() { return *HeroesData::Ins(); }

    std::vector<std::string> scenes;
};

TEST_F(SelectHeroTest, FirstStartShowsTheThreeOwnedHeroesFirstWithGomuHighlighted) {
    SelectHeroController* panel = OpenHeroes();
    ASSERT_NE(panel, nullptr);
    const std::vector<Hero> order = Order(*panel);
    ASSERT_EQ(order.size(), 16u);
    // Gomu, Geta and GomuSS are the three owned at the start. Nato in fourth place is the first
    // locked hero, so the four together show where the two groups meet.
    EXPECT_EQ((std::vector<Hero>(order.begin(), order.begin() + 4)),
              (std::vector<Hero>{Hero::Gomu, Hero::Geta, Hero::GomuSS, Hero::Nato}));
    EXPECT_EQ(TextOf("heroesNumberText"), "UNLOCKED: 3/16");
    EXPECT_EQ(panel->Highlighted(), Hero::Gomu);
    EXPECT_TRUE(panel->heroBoxes[Hero::Gomu]->IsLit());
    // Opened without a mode there is nothing to fight; the training test expects this button to
    // show.
    EXPECT_FALSE(Shown("fightButton"));
    // The black tag stands where the prices would be when the highlighted hero is owned. The price
    // cases expect it hidden for locked heroes.
    EXPECT_TRUE(Shown("blackTag"));
    EXPECT_EQ(TextOf("heroName"), "GOMU");
}

// One locked hero and how its price should look. A null text means that tag is hidden, and its x
// is then not compared.
struct TagCase {
    const char* name;
    Hero hero;
    const char* coin;  // shown text, or null when hidden
    const char* diamond;
    const char* ads;
    bool orShown;
    // A single way to pay sits in the middle at 0, while two ways sit at -130 and 130 with the
    // "or" text showing as well.
    float coinX, diamondX, adsX;
};

class PriceTags : public SelectHeroTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(PriceTags, ShowTheWaysToPayAndWhereTheySit) {
    const TagCase& c = GetParam();
    OpenHeroes();
    ASSERT_TRUE(Pick(c.hero));
    // Text and position are compared only for a tag that should be visible. For Polo the coin tag
    // is just checked to be hidden, so its coinX of 0 plays no part.
    const auto check = [&](const char* tag, const char* textName, const char* shown, float x) {
        EXPECT_EQ(Shown(tag), shown != nullptr) << tag;
        if (shown) {
            EXPECT_EQ(TextOf(textName), shown) << tag;
            EXPECT_FLOAT_EQ(X(tag), x) << tag;
        }
    };
    check("coinTag", "coinText", c.coin, c.coinX);
    check("diamondTag", "diamondText", c.diamond, c.diamondX);
    check("adsTag", "adsText", c.ads, c.adsX);
    EXPECT_EQ(Shown("orText"), c.orShown);
    EXPECT_FALSE(Shown("blackTag"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriceTags,
    ::testing::Values(
        TagCase{"PoloRubyOrVideos", Hero::Polo, nullptr, "55", "0/2", true, 0, -130, 130},
        TagCase{"CyrasGoldOnly", Hero::Cyras, "75000", nullptr, nullptr, false, 0, 0, 0},
        TagCase{"NatoVideoOnly", Hero::Nato, nullptr, nullptr, "0/1", false, 0, 0, 0},
        TagCase{"KellRubyOnly", Hero::Kell, nullptr, "250", nullptr, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Highlighting and choosing are separate: a tap on Cyras, who is locked, leaves Gomu current,
// while a tap on Geta, who is owned, changes the current hero, the playing hero and the save
// together.
TEST_F(SelectHeroTest, HighlightingALockedHeroKeepsTheCurrentOneAndAnOwnedOneBecomesCurrent) {
    OpenHeroes();
    ASSERT_TRUE(Pick(Hero::Cyras));
    EXPECT_EQ(Roster().CurrentHero(), Hero::Gomu);
    ASSERT_TRUE(Pick(Hero::Geta));
    EXPECT_EQ(Roster().CurrentHero(), Hero::Geta);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Geta);
    // The fallback passed here is Gomu, so the check passes only if Geta was really written to the
    // save.
    EXPECT_EQ(tw.Save().GetEnum(HeroesData::currentHeroKey, Hero::Gomu), Hero::Geta);
}

// `ruby` picks both the currency that `balance` fills and the tag that is tapped.
struct BuyCase {
    const char* name;
    Hero hero;
    bool ruby;
    int balance;
    bool bought;
};

class BuyHero : public SelectHeroTest, public ::testing::WithParamInterface<BuyCase> {};

// Both outcomes arrive in the same message popup: a confirmation when the balance covers the
// price, or an offer to visit the shop when it does not. Nothing is paid until the confirm button
// is tapped.
TEST_P(BuyHero, ExactlyEnoughBuysAndOneShortOffersTheShop) {
    const BuyCase& c = GetParam();
    if (c.ruby)
        data->SetRuby(c.balance);
    else
        data->SetGold(c.balance);
    SelectHeroController* panel = OpenHeroes();
    ASSERT_TRUE(Pick(c.hero));
    ASSERT_TRUE(Tap(kPanel, c.ruby ? "diamondTag" : "coinTag"));
    Settle();
    auto* message = manager->GetPanel<MessagePopup>(PanelNames::MESSAGE_POPUP);
    ASSERT_NE(message, nullptr);
    // One short, such as 14999 gold for a price of 15000, must leave both the roster and the
    // balance as they were.
    if (!c.bought) {
        EXPECT_EQ(message->currentMessageType,
                  c.ruby ? MessagePopupType::NotEnoughGem : MessagePopupType::NotEnoughGold);
        EXPECT_TRUE(ui.IsShown(PanelNames::MESSAGE_POPUP, "goToShopButton"));
        EXPECT_FALSE(Roster().IsUnlocked(c.hero));
        EXPECT_EQ(c.ruby ? data->Ruby() : data->Gold(), c.balance);
        return;
    }
    ASSERT_TRUE(ui.Click(PanelNames::MESSAGE_POPUP, "confirmButton"));
    Settle();
    EXPECT_TRUE(Roster().IsUnlocked(c.hero));
    // The balance was set to exactly the price, so paying it leaves 0.
    EXPECT_EQ(c.ruby ? data->Ruby() : data->Gold(), 0);
    EXPECT_EQ(TextOf("heroesNumberText"), "UNLOCKED: 4/16");
    EXPECT_TRUE(Shown("blackTag"));
    // The three heroes owned from the start fill places 0 to 2, so the fourth owned hero lands at
    // index 3, and this also shows that the boxes are sorted again after a purchase.
    EXPECT_EQ(Order(*panel)[3], c.hero) << "among the owned heroes now";
    auto* reward = manager->GetPanel<RewardPopup>(PanelNames::REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    // The reward popup shows the name in capitals, hence the conversion before comparing.
    EXPECT_EQ(ui.TextOf(PanelNames::REWARD_POPUP, "DescriptionText"),
              eng::ToUpperAscii(ToString(c.hero)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuyHero,
    ::testing::Values(BuyCase{"GoldExactlyEnough", Hero::GomuSSJ4, false, 15000, true},
                      BuyCase{"GoldOneShort", Hero::GomuSSJ4, false, 14999, false},
                      BuyCase{"RubyExactlyEnough", Hero::Polo, true, 55, true},
                      BuyCase{"RubyOneShort", Hero::Polo, true, 54, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectHeroTest, ASecondBuyOfAnOwnedHeroChangesNothing) {
    // With 20000 gold and a price of 15000, the first purchase leaves 5000, and that figure must
    // hold to the end.
    data->SetGold(20000);
    SelectHeroController* panel = OpenHeroes();
    ASSERT_TRUE(Pick(Hero::GomuSSJ4));
    ASSERT_TRUE(Tap(kPanel, "coinTag"));
    Settle();
    ASSERT_TRUE(ui.Click(PanelNames::MESSAGE_POPUP, "confirmButton"));
    Settle();
    EXPECT_EQ(data->Gold(), 5000);
    // These are called directly, past the tag and the popup, so the check does not depend on what
    // the panel lets a player tap.
    panel->BuyHero();
    panel->OnBuyWithGold();
    Settle();
    EXPECT_EQ(data->Gold(), 5000);
    EXPECT_EQ(TextOf("heroesNumberText"), "UNLOCKED: 4/16");
}

// Polo needs two videos, so the count goes 0/2 after a failed one, 1/2 after the first completed
// one, and the second completed one unlocks him.
TEST_F(SelectHeroTest, VideosCountOnlyWhenCompletedAndUnlockAtTheNeededNumber) {
    OpenHeroes();
    ASSERT_TRUE(Pick(Hero::Polo));
    videos.mode = FakeVideos::Mode::Fail;
    ASSERT_TRUE(Tap(kPanel, "adsTag"));
    EXPECT_EQ(TextOf("adsText"), "0/2");
    // In this mode the fake video finishes within the tap, which is why the text can be read
    // straight afterwards.
    videos.mode = FakeVideos::Mode::Complete;
    ASSERT_TRUE(Tap(kPanel, "adsTag"));
    EXPECT_EQ(TextOf("adsText"), "1/2");
    EXPECT_FALSE(Roster().IsUnlocked(Hero::Polo));
    ASSERT_TRUE(Tap(kPanel, "adsTag"));
    EXPECT_TRUE(Roster().IsUnlocked(Hero::Polo));
    EXPECT_EQ(videos.placements.back(), "watch_video_ads");
    EXPECT_EQ(data->Ruby(), 0) << "videos cost nothing";
}

// The trial lends Kell for one fight: he becomes the playing hero, but the current hero stays
// Gomu.
TEST_F(SelectHeroTest, TrainingOffersTheFreeTrialForALockedHeroThenWaitsTenMinutes) {
    SelectHeroController* panel = OpenHeroes(GamePlayMode::Trainning);
    EXPECT_TRUE(Shown("fightButton"));
    EXPECT_TRUE(panel->IsFreeTrialTime());
    ASSERT_TRUE(Pick(Hero::Kell));
    EXPECT_TRUE(Shown("freeTrialButton"));
    EXPECT_TRUE(ui.IsShown(kPanel, "HeroBoxKell/Trial"));
    ASSERT_TRUE(Tap(kPanel, "freeTrialButton"));
    EXPECT_EQ(videos.placements.back(), "training_free_trial");
    EXPECT_EQ(scenes, std::vector<std::string>{"GameScene"});
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Kell);
    EXPECT_EQ(Roster().CurrentHero(), Hero::Gomu) << "a trial is not a purchase";
    EXPECT_FALSE(panel->IsFreeTrialTime());
    // The period is 600 seconds and the countdown drops one as soon as it starts, so 10:00 is not
    // seen and 09:59 comes first.
    EXPECT_EQ(TextOf("freeTrialTimer"), "09:59");
}

// `secondsLater` is how far the clock moves between using the trial and the next start; a negative
// value sets it back.
struct TrialClock {
    const char* name;
    std::int64_t secondsLater;
    bool available;
};

class FreeTrialClock : public SelectHeroTest, public ::testing::WithParamInterface<TrialClock> {};

TEST_P(FreeTrialClock, TheTrialClockIsReadAtEveryStart) {
    OpenHeroes(GamePlayMode::Trainning);
    ASSERT_TRUE(Pick(Hero::Kell));
    ASSERT_TRUE(Tap(kPanel, "freeTrialButton"));
    // The clock moves before the restart, so the reopened panel has to work out the wait from the
    // saved time and cannot lean on a countdown left running.
    tw.Clock().Advance(GetParam().secondsLater);
    Restart();
    SelectHeroController* panel = OpenHeroes(GamePlayMode::Trainning);
    EXPECT_EQ(panel->IsFreeTrialTime(), GetParam().available);
    ASSERT_TRUE(Pick(Hero::Kell));
    EXPECT_EQ(Shown("freeTrialButton"), GetParam().available);
    // The button and the countdown replace each other, so exactly one of them is expected in each
    // case.
    EXPECT_EQ(Shown("freeTrialCountdownHolder"), !GetParam().available);
}

// The edge lies between 599 seconds, still waiting, and 600, ready again. Setting the clock back
// an hour must not free the trial early.
INSTANTIATE_TEST_SUITE_P(Cases, FreeTrialClock,
                         ::testing::Values(TrialClock{"AtOnce", 0, false},
                                           TrialClock{"OneSecondLater", 1, false},
                                           TrialClock{"LastSecond", 599, false},
                                           TrialClock{"AtThePeriod", 600, true},
                                           TrialClock{"ClockSetBack", -3600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectHeroTest, BackAndFightGoWhereTheModeSays) {
    OpenHeroes(GamePlayMode::Trainning);
    ASSERT_TRUE(Tap(kPanel, "fightButton"));
    EXPECT_EQ(scenes, std::vector<std::string>{"GameScene"});
    // The same panel is opened again in another mode, since the recorded scene load left it in
    // place. Back closes it here.
    SelectHeroController* panel = OpenHeroes(GamePlayMode::None);
    ASSERT_TRUE(Tap(kPanel, "backButton"));
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace economy_test

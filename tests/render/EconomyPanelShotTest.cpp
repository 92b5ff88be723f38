// The economy's panels drawn as the game draws them: each fills the screen with its own parts and
// everything it draws lands inside the screen. With
// CLASHLINE_SHOT_DIR set, each drawing is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "PixelImage.h"
#include "game/progress/EconomyRig.h"
#include "game/progress/ItemRewardType.h"
#include "game/progress/QuestType.h"
#include "game/progress/ShopPanel.h"
#include "game/ui/PanelNames.h"
#include "platform/ui/DrawList.h"
#include "render/FrameRenderer.h"
#include "render/Screenshot.h"

namespace economy_test {
namespace {

using render::test::PixelImage;

// Size of the image drawn into and of the screen the draw list is held against.
constexpr int kW = 1280, kH = 720;

// `name` serves both as the test's suffix and as the PNG's file name, so it must be unique and
// keep to letters, digits and underscores, as gtest demands of parameter names.
struct ShotCase {
    const char* name;
    // Brings a fresh rig to the state to be drawn; it may step time itself, and the test adds a
    // little more afterwards.
    std::function<void(EconomyFixture&)> show;
};

// Returns void so that ASSERT_NE can be used in it. A fatal failure leaves only this function, and
// the caller's checks still run.
void Save(PixelImage& image, const std::string& name) {
    const char* dir = std::getenv("CLASHLINE_SHOT_DIR");
    // An unset variable and an empty one both mean that no picture is wanted.
    if (!dir || !*dir)
        return;
    const render::PixelTarget t = image.Target();
    // The surface borrows the image's pixels instead of copying them, so `image` has to outlive
    // it. SDL wants the pitch in bytes while the target counts pixels, hence the factor 4: a pitch
    // of 1280 pixels becomes 5120 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        t.pixels, t.width, t.height, 32, t.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    // EXPECT lets a failed write still reach the SDL_FreeSurface below, which frees the surface
    // but not the borrowed pixels.
    EXPECT_TRUE(render::SavePng(surface, std::filesystem::path(dir) / (name + ".png")));
    SDL_FreeSurface(surface);
}

class EconomyPanelShot : public ::testing::TestWithParam<ShotCase> {};

TEST_P(EconomyPanelShot, FillsTheScreenWithItsOwnParts) {
    // The fixture is used here as a plain object. The empty TestBody makes the class concrete, and
    // since gtest does not run this object, SetUp is not called for it.
    struct Rig : EconomyFixture {
        void TestBody() override {}
    } rig;
    rig.SpawnHeaderEffect();
    GetParam().show(rig);
    // Adds to the time the case has stepped itself: RewardPopupRubyGold is drawn 3.6 + 0.6 = 4.2
    // seconds after its popup opens.
    rig.tw.Step(0.6);

    render::FrameRenderer frame(nullptr);
    PixelImage image(kW, kH);
    frame.Draw(rig.tw.World(), image.Target());
    Save(image, GetParam().name);
    // More than half of the 1280 * 720 = 921600 pixels must differ from black, that is over
    // 460800.
    EXPECT_GT(image.CountDifferent({0, 0, 0, 255}), kW * kH / 2) << "the panel covers the screen";

    // Everything drawn lies on the screen (what a scrolling list clips, as clipped).
    for (const eng::ui::DrawCommand& c : eng::ui::UISystem::Of(rig.tw.World()).DrawList()) {
        const eng::ui::Rect clip = c.clip.value_or(eng::ui::Rect{0, 0, kW, kH});
        EXPECT_GE(std::max(c.rect.XMin(), clip.XMin()), -1) << c.object->name;
        EXPECT_LE(std::min(c.rect.XMax(), clip.XMax()), kW + 1) << c.object->name;
        EXPECT_GE(std::max(c.rect.YMin(), clip.YMin()), -1) << c.object->name;
        EXPECT_LE(std::min(c.rect.YMax(), clip.YMax()), kH + 1) << c.object->name;
    }
}

// Each case gets a rig of its own, so the data one sets up there is not carried into the next
// through the rig.
INSTANTIATE_TEST_SUITE_P(
    Panels, EconomyPanelShot,
    ::testing::Values(
        ShotCase{"RewardPopupRubyGold",
                 [](EconomyFixture& f) {
                     // The amounts are set before the popup is opened, and the popup itself is
                     // told only the kind of reward.
                     f.app->SetReward(300, 5);
                     f.manager->OpenUI(PanelNames::REWARD_POPUP, {ItemRewardType::ruby_gold});
                     f.tw.Step(3.6);
                 }},
        ShotCase{"DailyRewardDay3",
                 [](EconomyFixture& f) {
                     f.data->SetCurrentDailyRewardDay(3);
                     f.manager->OpenUI(PanelNames::DAILY_REWARD_PANEL);
                 }},
        ShotCase{"LuckySpinTurning",
                 [](EconomyFixture& f) {
                     f.manager->OpenUI("LuckySpinPanel");
                     EXPECT_TRUE(f.ui.Click("LuckySpinPanel", "SpinFreeButton"));
                     // With the closing 0.6 the picture is taken 4.6 seconds after the click; the
                     // next case waits 14.1 and shows the same wheel at rest.
                     f.tw.Step(4);
                 }},
        ShotCase{"LuckySpinStopped",
                 [](EconomyFixture& f) {
                     f.manager->OpenUI("LuckySpinPanel");
                     EXPECT_TRUE(f.ui.Click("LuckySpinPanel", "SpinFreeButton"));
                     f.tw.Step(13.5);
                     // Closes the reward popup so that it does not cover the wheel in the picture.
                     f.manager->CloseUI(PanelNames::REWARD_POPUP);
                 }},
        ShotCase{"ShopGoldAfterFreePack",
                 [](EconomyFixture& f) {
                     f.manager->OpenUI(PanelNames::SHOP_PANEL, {std::string(), ShopType::Coin});
                     EXPECT_TRUE(f.ui.Click(PanelNames::SHOP_PANEL, "GoldPage/FreePack/Button"));
                     f.tw.Step(0.6);
                     // As with the wheel, the popup that follows the free pack is closed to leave
                     // the shop page in view.
                     f.manager->CloseUI(PanelNames::REWARD_POPUP);
                 }},
        ShotCase{"ShopRuby",
                 [](EconomyFixture& f) {
                     f.manager->OpenUI(PanelNames::SHOP_PANEL, {std::string(), ShopType::Gem});
                 }},
        ShotCase{"QuestsDaily",
                 [](EconomyFixture& f) {
                     // Puts three different states on one page: going by the quest ids, 1 win of
                     // 1, 2 wins of 5, and 3 plays of 3 whose reward is then claimed.
                     f.data->CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
                     f.data->CompleteQuest(QuestID::DAILY_WIN_FIVE_GAMES, 2);
                     f.data->CompleteQuest(QuestID::DAILY_PLAY_STORYMODE_THREE_TIMES, 3);
                     // Claimed only after its progress has been recorded by the line above.
                     f.data->ClaimQuest(QuestID::DAILY_PLAY_STORYMODE_THREE_TIMES);
                     f.manager->OpenUI(PanelNames::ACHIEVEMENT_PANEL,
                                       {std::string("HomePanel"), QuestType::DailyQuest});
                 }},
        ShotCase{"QuestsAchievements",
                 [](EconomyFixture& f) {
                     // Progress of 12 on a quest for 20 wins, so the page has one entry under way.
                     f.data->CompleteQuest(QuestID::ACHIEVEMENT_WIN_20_VERSUS_EASY, 12);
                     f.manager->OpenUI(PanelNames::ACHIEVEMENT_PANEL,
                                       {std::string("HomePanel"), QuestType::Achievement});
                 }},
        ShotCase{"HeroesPolo",
                 [](EconomyFixture& f) {
                     // The mode is a static member, not an argument of OpenUI, so it is set before
                     // the panel opens.
                     GameManager::gameMode = GamePlayMode::Trainning;
                     f.manager->OpenUI(PanelNames::SELECT_HERO_PANEL);
                     EXPECT_TRUE(f.ui.Click(PanelNames::SELECT_HERO_PANEL, "HeroBoxPolo"));
                 }},
        ShotCase{"ShopFreeCombo",
                 [](EconomyFixture& f) {
                     f.data->SetCurrentDailyRewardCombo(1);
                     f.manager->OpenUI(PanelNames::SHOP_PANEL, {std::string(), ShopType::Free});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace economy_test

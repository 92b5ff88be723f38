// Every mode panel and popup drawn at a 16:9 window and a long phone screen: all its art exists
// (no sprite falls back to the plain panel), nothing warns, and every text stays on screen.
// CLASHLINE_PANEL_SHOTS=<folder> writes the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModePanelShots.h"
#include "game/match/LeaderboardEntry.h"
#include "game/match/ModePanelKit.h"
#include "game/match/VersusModePanel.h"

namespace {

// One picture to take. `shot` names the test and the PNG, and `panel` and `params` go to OpenUI as
// they are.
struct PanelCase {
    std::string shot;
    std::string panel;
    API::UI::UIParams params;
    // Prepares the fixture's data before the panel opens; null when a fresh fixture will do.
    std::function<void(ModePanelFixture&)> before;
    // Works on the open panel, for states that only its own methods can reach. The default lets
    // most cases leave it out.
    std::function<void(API::UI::BaseUIMenu&)> after = nullptr;  // once opened
};

// An empty TestBody makes the fixture concrete, so CheckShot can create one as a local object.
class ModePanelShot : public ModePanelFixture {
public:
    void TestBody() override {}
};

// Takes one case at one size from a fresh fixture: prepare, open, adjust, let a second pass, draw,
// then check the warnings and the texts. It returns void because ASSERT_NE needs that.
void CheckShot(const PanelCase& c, int w, int h) {
    ModePanelShot f;
    if (c.before)
        c.before(f);
    API::UI::BaseUIMenu* panel = f.manager->OpenUI(c.panel, c.params);
    // A panel that does not open ends this call only; the caller still goes on to the next size.
    ASSERT_NE(panel, nullptr) << c.panel;
    if (c.after)
        c.after(*panel);
    f.tw.Step(1.0);
    const render::test::PanelShot shot = render::test::DrawPanels(f.tw.World(), w, h, c.shot);
    for (const std::string& warning : shot.warnings)
        ADD_FAILURE() << c.shot << " at " << w << "x" << h << ": " << warning;
    // Asked for after DrawPanels, because that call sets the UI's screen size; an earlier list
    // could hold rects laid out for another screen.
    const auto drawn = eng::ui::UISystem::Of(f.tw.World()).DrawList();
    int texts = 0;
    for (const eng::ui::DrawCommand& cmd : drawn) {
        // Only texts are measured. Images may reach past the screen without failing the test.
        if (cmd.kind != eng::ui::DrawCommand::Kind::Text)
            continue;
        ++texts;
        const eng::ui::Rect& r = cmd.rect;
        // One pixel of slack on each side: at a width of 1280 a right edge at 1281 passes and one
        // at 1281.5 fails.
        EXPECT_TRUE(r.XMin() >= -1 && r.YMin() >= -1 && r.XMax() <= w + 1 && r.YMax() <= h + 1)
            << c.shot << ": text '" << cmd.text << "' leaves the " << w << "x" << h << " screen";
    }
    // Without a single text the loop above would have had nothing to check.
    EXPECT_GT(texts, 0) << c.shot;
}

// Built on the first call and then shared, so the returned reference stays valid for the rest of
// the run.
const std::vector<PanelCase>& Cases() {
    static const std::vector<PanelCase> cases = {
        {"story-fresh", "StoryModePanel", {}, nullptr},
        {"story-progress",
         "StoryModePanel",
         {},
         [](ModePanelFixture& f) {
             StoryModeData& s = *StoryModeData::Ins();
             // WinMap takes no level, so the index is set before each call. The argument 1 + l % 3
             // runs 1, 2, 3, 1, 2, 3 over levels 0 to 17, giving each of the three values six
             // times.
             for (int l = 0; l < 18; ++l) {
                 s.SetCurrentLevelIndex(l);
                 s.WinMap(1 + l % 3);
             }
             // Moves on to map 1 and wins its level 0 as well, so the progress spans two maps.
             s.SetCurrentMapIndex(1);
             s.SetCurrentLevelIndex(0);
             s.WinMap(3);
             (void)f;
         }},
        {"opponent", "OpponentInforPopup", {1, 3}, nullptr},
        {"survival-empty", "SurvivalPanel", {Leaderboard{}, Leaderboard{}}, nullptr},
        {"survival-board",
         "SurvivalPanel",
         {Leaderboard{{0, "AKIRA", 4210},
                      {1, "MIRA", 3890},
                      {2, "JONAS THE QUICK", 2600},
                      {3, "LEE", 1320},
                      {4, "SOL", 990},
                      {5, "PIM", 450},
                      {6, "ADA", 120}},
          Leaderboard{{9, "YOU", 60}}},
         [](ModePanelFixture& f) { f.Survival().SetSurvivalChanceUseRemain(0); }},
        {"survival-boost",
         "SurvivalBoostPopup",
         {},
         [](ModePanelFixture&) {
             GameManager::BuyBoost(GamePlayMode::Survival, BoostType::Attack);
         }},
        {"versus-boost", "VersusBoostPopup", {}, nullptr},
        {"survival-buy", "SurvivalBuyMoreChancePopup", {}, nullptr},
        {"survival-buy-none",
         "SurvivalBuyMoreChancePopup",
         {},
         [](ModePanelFixture& f) { f.Survival().SetSurvivalChanceBuyRemain(0); }},
        {"versus", "VersusModePanel", {}, nullptr},
        {"versus-picked",
         "VersusModePanel",
         {},
         nullptr,
         [](API::UI::BaseUIMenu& panel) {
             // A cast to a reference throws std::bad_cast if another kind of panel was opened, so
             // a mix-up cannot go unnoticed.
             auto& versus = dynamic_cast<VersusModePanel&>(panel);
             // OnPickClick takes no hero, so each selection has to come just before its click; two
             // rounds pick two characters.
             versus.SetSelectedCharacter(Hero::Geta);
             versus.OnPickClick();
             versus.SetSelectedCharacter(Hero::GomuSS);
             versus.OnPickClick();
         }},
        {"versus-unlock", "VersusUnlockCharacterPopup", {Hero::Polo}, nullptr},
        {"versus-info", "VersusInfoPopup", {VersusDifficult::Hard}, nullptr},
        {"select-mode-versus", "SelectModePanel", {GamePlayMode::Versus}, nullptr},
        {"select-mode-story", "SelectModePanel", {GamePlayMode::Story}, nullptr},
        {"survival-info", "SurvivalInfoPopup", {}, nullptr},
        {"survival-reward", "SurvivalRewardPopup", {}, nullptr},
        {"survival-result",
         "Gameplay/SurvivalResultPopup",
         {100, 160},
         [](ModePanelFixture& f) { f.LinkScorePosts(true); }},
    };
    return cases;
}

class ModePanelShotTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ModePanelShotTest, DrawsWithItsOwnArtAndKeepsItsTextsOnScreen) {
    // 1280 / 720 is 16:9 and 2340 / 1080 is 19.5:9, so layouts are tried both at the usual width
    // and stretched.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        // Adds the size to failures whose own message lacks it, such as a panel that did not open.
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CheckShot(GetParam(), w, h);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, ModePanelShotTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string name;
                             // gtest refuses dashes in parameter names, so "story-fresh" becomes
                             // "storyfresh"; shots that differ only in punctuation would collide.
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (char ch : info.param.shot)
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });

}  // namespace

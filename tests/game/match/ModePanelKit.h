// ModePanelKit: a world over the game's own assets with the mode data, the mode panels
// registered, a panel manager, the UI driver, and recording hooks for clicks, scene loads,
// quests and rewarded videos (held until the test answers them).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/ModePanels.h"
#include "game/match/StoryModeData.h"
#include "game/match/SurvivalModeData.h"
#include "game/progress/EconomyPanels.h"
#include "game/progress/ProgressBoot.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UI.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

class ModePanelFixture : public ::testing::Test {
public:
    ModePanelFixture() : ui(tw.World()) {
        GameManager::ResetForTests();
        GameManager::Bind(tw.Resources());
        UILinks::Reset();
        ModeLinks::Reset();
        // The saved data, the roster and the mode data, linked as the game links them; the
        // hooks a test answers itself are replaced below.
        BootProgress(tw.World());
        UILinks& l = UILinks::Get();
        l.playClickSound = [this] { ++clicks; };
        l.loadScene = [this](std::string_view s) { scenes.emplace_back(s); };
        l.currentHero = [this] { return std::optional<Hero>(currentHero); };
        ModeLinks& m = ModeLinks::Get();
        m.reportQuest = [this](std::string_view q, int) { quests.emplace_back(q); };
        m.watchRewardedVideo = [this](std::string_view placement, std::function<void(bool)> done) {
            placements.emplace_back(placement);
            pendingVideo = std::move(done);
        };
        RegisterModePanels(eng::ui::UISystem::Of(tw.World()).Loader());
        RegisterEconomyPanels(eng::ui::UISystem::Of(tw.World()).Loader());  // the hero selection
        tw.World().Instantiate(
            [&](eng::GameObject& o) { manager = &o.AddComponent<UICanvasManager>(); }, "Canvas");
    }
    ~ModePanelFixture() override {
        UILinks::Reset();
        ModeLinks::Reset();
        GameManager::ResetForTests();
    }

    template <class T = API::UI::BaseUIMenu>
    T* Open(std::string_view name, const API::UI::UIParams& parameters = {}) {
        T* panel = dynamic_cast<T*>(manager->OpenUI(name, parameters));
        EXPECT_NE(panel, nullptr) << name;
        Settle();
        return panel;
    }
    // Popup animations end; grids are placed, as a drawn frame places them, so taps find their
    // cells.
    void Settle() {
        tw.Step(0.6);
        eng::ui::BuildDrawList(eng::ui::UISystem::Of(tw.World()));
    }
    // Answers the rewarded video asked for last.
    void FinishVideo(bool completed) {
        ASSERT_TRUE(pendingVideo) << "no video was asked for";
        auto done = std::move(pendingVideo);
        pendingVideo = nullptr;
        done(completed);
    }
    // Score posts answer `posted` at once and are recorded.
    void LinkScorePosts(bool posted) {
        ModeLinks::Get().postSurvivalScore = [this, posted](int score,
                                                            std::function<void(bool)> done) {
            postedScores.push_back(score);
            done(posted);
        };
    }
    StoryModeData& Story() { return *StoryModeData::Ins(); }
    SurvivalModeData& Survival() { return *SurvivalModeData::Ins(); }

    TestWorld tw;
    UITestDriver ui;
    UICanvasManager* manager = nullptr;
    int clicks = 0;
    Hero currentHero = Hero::Gomu;
    std::vector<std::string> scenes;
    std::vector<std::string> quests;
    std::vector<std::string> placements;
    std::function<void(bool)> pendingVideo;
    std::vector<int> postedScores;
};

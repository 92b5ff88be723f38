// EconomyRig: a test World booted as the home scene needs it for the economy panels — saved
// data and roster, the application object, a panel manager with the economy's classes, a fake
// rewarded-video service, and a header reward effect with its two counters.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/AppManager.h"
#include "game/match/GameManager.h"
#include "game/progress/EconomyPanels.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/progress/ProgressBoot.h"
#include "game/progress/RewardEffect.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

namespace economy_test {

// The rewarded-video service as the tests want it: each request is recorded and answered at
// once (complete or not), or held for the test to answer.
struct FakeVideos {
    enum class Mode { Complete, Fail, Hold };
    Mode mode = Mode::Complete;
    std::vector<std::string> placements;
    std::vector<std::function<void(bool)>> held;

    void Install() {
        UILinks::Get().watchRewardedVideo = [this](std::string_view placement,
                                                   std::function<void(bool)> onResult) {
            placements.emplace_back(placement);
            if (mode == Mode::Hold)
                held.push_back(std::move(onResult));
            else
                onResult(mode == Mode::Complete);
        };
    }
    // Answers every held request.
    void Finish(bool completed) {
        auto pending = std::move(held);
        held.clear();
        for (auto& answer : pending)
            answer(completed);
    }
};

// Public throughout, so the drawing tests can stand one up without being one of its tests.
class EconomyFixture : public ::testing::Test {
public:
    EconomyFixture() : ui(tw.World()) {
        GameManager::ResetForTests();
        GameManager::Bind(tw.Resources());
        UILinks::Reset();
        videos.Install();
        eng::Tweens(tw.World());
        EXPECT_TRUE(BootProgress(tw.World()));
        tw.World().Instantiate([](eng::GameObject& o) { o.AddComponent<AppManager>(); },
                               "AppManager");
        data = GameDataManager::Ins();
        app = AppManager::Ins();
        RegisterEconomyPanels(eng::ui::UISystem::Of(tw.World()).Loader());
        tw.World().Instantiate(
            [&](eng::GameObject& o) { manager = &o.AddComponent<UICanvasManager>(); }, "Canvas");
    }
    ~EconomyFixture() override {
        UILinks::Reset();
        GameManager::ResetForTests();
    }

    // A stand-in for the header: a full-screen effect with a gold counter at the upper left and
    // a ruby counter beside it.
    RewardEffect& SpawnHeaderEffect() {
        eng::GameObject& layer = *manager->UILayerParents().at(2).Get();
        eng::GameObject& root = tw.World().CreateGameObject("Header", &layer.transform());
        eng::ui::StretchToParent(root);
        const auto counter = [&](const char* name, eng::Vector2 at) {
            eng::GameObject& o = tw.World().CreateGameObject(name, &root.transform());
            eng::ui::RectTransform& r = eng::ui::RectTransform::Of(o);
            r.anchorMin = r.anchorMax = {0, 1};
            r.anchoredPosition = at;
            return &r;
        };
        RewardEffect& effect = root.AddComponent<RewardEffect>();
        effect.GoldPosition = counter("GoldCounter", {120, -40});
        effect.RubyPosition = counter("RubyCounter", {320, -40});
        return effect;
    }

    // The app started again on the same profile: the panels are built anew from the saved data.
    void Restart() {
        tw.World().Destroy(manager->gameObject());
        tw.StepFrames(1);
        tw.World().Instantiate(
            [&](eng::GameObject& o) { manager = &o.AddComponent<UICanvasManager>(); }, "Canvas");
    }

    template <class T>
    T* Open(std::string_view name, const API::UI::UIParams& parameters = {}) {
        return dynamic_cast<T*>(manager->OpenUI(name, parameters));
    }
    // Any popup animation of up to half a second is over.
    void Settle() { tw.Step(0.6); }

    TestWorld tw;
    UITestDriver ui;
    FakeVideos videos;
    GameDataManager* data = nullptr;
    AppManager* app = nullptr;
    UICanvasManager* manager = nullptr;
};

}  // namespace economy_test

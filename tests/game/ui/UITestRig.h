// Test set-up for the panel framework: a TestWorld over the game's UI layouts plus the test
// layouts of tests/game/ui/assets, a panel manager, recording panel classes and recording hooks
// in UILinks.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/match/GameManager.h"
#include "game/ui/Popup.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/UI.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

namespace ui_test {

namespace fs = std::filesystem;

// assets/UI and tests/game/ui/assets/UI copied into one temporary assets root (the test layouts
// win), once per test process and removed at its end.
inline const fs::path& MergedAssets() {
    struct Dir {
        fs::path path;
        Dir() {
            path = fs::temp_directory_path() / fmt::format("clashline-ui-assets-{}", ::getpid());
            fs::remove_all(path);
            fs::create_directories(path / "UI");
            const fs::path game = fs::path(CLASHLINE_ASSET_DIR) / "UI";
            const fs::path tests = fs::path(CLASHLINE_ASSET_DIR).parent_path() / "tests" / "game" /
                                   "ui" / "assets" / "UI";
            const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
            fs::copy(game, path / "UI", options);
            fs::copy(tests, path / "UI", options);
        }
        ~Dir() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Dir dir;
    return dir.path;
}

// A plain panel that records what it was handed.
class TestMenuPanel : public API::UI::BaseUIMenu {
public:
    std::vector<API::UI::UIParams> inits;
    std::vector<std::string> uiidAtInit;
    int closes = 0;
    int state = 0;  // survives hide and show: the manager never rebuilds a cached panel

    void Init(const API::UI::UIParams& parameters) override {
        inits.push_back(parameters);
        uiidAtInit.push_back(UIID);
    }
    void Close() override {
        ++closes;
        BaseUIMenu::Close();
    }
};

class TestSingletonPanel : public UISingleton<TestSingletonPanel> {};

// Named in a layout but no panel.
class NotAPanel : public eng::Behaviour {};

// Every hook of UILinks, counted; gold and ruby as plain balances.
struct LinkCalls {
    int clicks = 0;
    int gold = 1000;
    int ruby = 50;
    std::optional<Hero> currentHero = Hero::Kell;
    int backToHome = 0;
    int resetTutorialIndex = 0;
    std::vector<std::string> loadedScenes;
    int initVersus = 0;
    int unlockVersusHero = 0;
    int buySelectedHero = 0;
    int unlockHomeHero = 0;
    int socialLogouts = 0;
    std::function<void(bool)> pendingLogout;
    int startCheckSocialStatus = 0;
    int rateApp = 0;
    // For checks of what a follow-up sees: set by the test, run at every hook call.
    std::function<void()> onFollowUp;

    void Install() {
        UILinks& l = UILinks::Get();
        const auto count = [this](int& n) {
            return [this, &n] {
                ++n;
                if (onFollowUp)
                    onFollowUp();
            };
        };
        l.playClickSound = [this] { ++clicks; };
        l.addGold = [this](int d) { gold += d; };
        l.addRuby = [this](int d) { ruby += d; };
        l.currentHero = [this] { return currentHero; };
        l.backToHome = count(backToHome);
        l.resetTutorialIndex = count(resetTutorialIndex);
        l.loadScene = [this](std::string_view s) { loadedScenes.emplace_back(s); };
        l.initVersus = count(initVersus);
        l.unlockVersusHero = count(unlockVersusHero);
        l.buySelectedHero = count(buySelectedHero);
        l.unlockHomeHero = count(unlockHomeHero);
        l.socialLogout = [this](std::function<void(bool)> done) {
            ++socialLogouts;
            pendingLogout = std::move(done);
        };
        l.startCheckSocialStatus = count(startCheckSocialStatus);
        l.rateApp = count(rateApp);
    }
};

// Registers the test panel classes with a world's loader.
inline void RegisterTestPanels(eng::World& world) {
    eng::ui::LayoutLoader& loader = eng::ui::UISystem::Of(world).Loader();
    loader.RegisterPanelClass<TestMenuPanel>("TestMenuPanel");
    loader.RegisterPanelClass<TestSingletonPanel>("TestSingletonPanel");
    loader.RegisterPanelClass<NotAPanel>("NotAPanel");
    loader.RegisterPanelClass<Popup>("Popup");
}

// A panel manager on a new root object of the active scene.
inline UICanvasManager& SpawnManager(eng::World& world, const std::string& name,
                                     bool survive = false) {
    UICanvasManager* made = nullptr;
    world.Instantiate(
        [&](eng::GameObject& o) {
            made = &o.AddComponent<UICanvasManager>();
            made->needDontDestroy = survive;
        },
        name);
    return *made;
}

// The world, its manager, the driver and the recording hooks; UILinks and the match setup are
// reset when it goes.
class UIFixture : public ::testing::Test {
protected:
    UIFixture() : tw(12345, MergedAssets()), ui(tw.World()) {
        GameManager::ResetForTests();
        UILinks::Reset();
        links.Install();
        RegisterTestPanels(tw.World());
        manager = &SpawnManager(tw.World(), "Canvas");
    }
    ~UIFixture() override {
        UILinks::Reset();
        GameManager::ResetForTests();
    }

    template <class T = API::UI::BaseUIMenu>
    T* Open(std::string_view name, const API::UI::UIParams& parameters = {}) {
        return dynamic_cast<T*>(manager->OpenUI(name, parameters));
    }
    // Long enough for any popup animation of the default 0.5 s to end.
    void FinishAnimations() { tw.Step(0.55); }

    TestWorld tw;
    UITestDriver ui;
    LinkCalls links;
    UICanvasManager* manager = nullptr;
};

}  // namespace ui_test

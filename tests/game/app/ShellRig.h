// Test helpers for the application shell: the whole game booted on a TestWorld (tone sounds, no
// preload), stepped until a condition holds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/app/GameBoot.h"
#include "game/match/GameManager.h"
#include "game/progress/DataKeys.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

#include "../audio/AudioRig.h"

namespace shell_test {

struct ShellRig {
    TestWorld tw;
    UITestDriver ui{tw.World()};

    // `returning`: the first play is over (no tutorial). `profileProblem`: the profile could not
    // be used as found.
    explicit ShellRig(bool returning, std::string profileProblem = {}) {
        GameManager::ResetForTests();
        if (returning)
            tw.Save().SetBool(DataKeys::IS_FIRST_TIME_PLAY_KEY, false);
        GameBootOptions options;
        options.sounds = audio_test::ToneLibrary();
        options.preloadSounds = false;
        options.profileProblem = std::move(profileProblem);
        BootGame(tw.World(), options);
    }
    ~ShellRig() {
        UILinks::Reset();
        GameManager::ResetForTests();
    }
    ShellRig(const ShellRig&) = delete;
    ShellRig& operator=(const ShellRig&) = delete;

    std::string_view Scene() { return tw.World().ActiveScene().Name(); }
    // Steps frames until `done` holds, at most `seconds`; whether it came.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / TestWorld::kStep);
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            tw.StepFrames(1);
        }
        return done();
    }
    // Until the home screen shows; a claimable daily reward (which comes first) is taken off
    // the calendar and home opened again, as after claiming it.
    bool ReachHome() {
        if (!StepUntil([this] { return ui.IsShown("GameHeader", ""); }, 10))
            return false;
        tw.StepFrames(1);
        if (!ui.IsShown("HomePanel", "")) {
            if (GameDataManager* data = GameDataManager::Ins())
                data->SetCanClaimDailyReward(false);
            if (UICanvasManager* manager = UICanvasManager::Ins()) {
                manager->CloseUI(PanelNames::DAILY_REWARD_PANEL);
                manager->OpenUI(PanelNames::HOME_PANEL);
            }
        }
        return ui.IsShown("HomePanel", "");
    }
};

}  // namespace shell_test

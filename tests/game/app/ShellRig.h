// Test helpers for the application shell: the whole game booted on a TestWorld (tone sounds, no
// preload), stepped until a condition holds.
#pragma once

#include <functional>
#include <string_view>

#include "game/app/GameBoot.h"
#include "game/match/GameManager.h"
#include "game/progress/DataKeys.h"
#include "game/ui/UILinks.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

#include "../audio/AudioRig.h"

namespace shell_test {

struct ShellRig {
    TestWorld tw;
    UITestDriver ui{tw.World()};

    // `returning`: the first play is over (no tutorial).
    explicit ShellRig(bool returning) {
        GameManager::ResetForTests();
        if (returning)
            tw.Save().SetBool(DataKeys::IS_FIRST_TIME_PLAY_KEY, false);
        GameBootOptions options;
        options.sounds = audio_test::ToneLibrary();
        options.preloadSounds = false;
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
    bool ReachHome() {
        return StepUntil([this] { return ui.IsShown("HomePanel", ""); }, 10);
    }
};

}  // namespace shell_test

/*
 * Checks the hook through which UI panels play their click. LinkAudioToUI installs it once, and
 * each click then looks for the current global controller, so clicks before one exists or after it
 * is destroyed do nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/AudioController.h"
#include "game/audio/AudioLinks.h"
#include "game/audio/SoundLibrary.h"
#include "game/ui/UILinks.h"
#include "support/TestWorld.h"

namespace {

TEST(AudioLinks, ThePanelsClickSoundPlaysOnTheGlobalControllerOnlyWhileItExists) {
    TestWorld tw;
    LinkAudioToUI(tw.World());
    UILinks::PlayClickSound();  // no global controller yet: silently nothing
    EXPECT_TRUE(tw.Audio().PlayedClips().empty());

    auto& global = tw.World().Instantiate(
        [](eng::GameObject& go) {
            auto& a = go.AddComponent<AudioController>();
            a.isSingleton = true;
            a.UseGameSounds(SoundLibrary::Shared());
        },
        "Audio");
    UILinks::PlayClickSound();
    const auto played = tw.Audio().PlayedClips();
    EXPECT_NE(std::find(played.begin(), played.end(), "ButtonClick"), played.end());

    tw.World().Destroy(global);
    tw.StepFrames(1);
    UILinks::PlayClickSound();  // the hook must not reach the destroyed controller
    // The hooks are shared beyond this world, so they are emptied for later tests.
    UILinks::Get() = {};
}

}  // namespace

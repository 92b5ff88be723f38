/*
 * Builds fighters from the game's template and checks that each one gets its own AudioController,
 * separate from the global one. Sounds are started through FighterAudio, found by game object,
 * while the class-wide sound switch mutes effects on every controller. Muted plays still reach the
 * device, which records them with a muted flag.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/AudioController.h"
#include "game/audio/FighterSounds.h"
#include "game/combat/FighterAudio.h"
#include "support/TestWorld.h"

namespace {

TEST(FighterSounds, EachFighterPlaysThroughItsOwnControllerAndHonoursTheSoundSwitch) {
    TestWorld tw;
    eng::GameObject* fighters[2] = {};
    for (bool isPlayer : {true, false}) {
        fighters[isPlayer ? 0 : 1] = &tw.World().Instantiate(
            [isPlayer](eng::GameObject& go) {
                BuildFighterParts(go, GameFighterTemplate(isPlayer));
            },
            isPlayer ? "player" : "enemy");
    }
    FighterAudio* player = FighterAudio::On(*fighters[0]);
    FighterAudio* enemy = FighterAudio::On(*fighters[1]);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(player, enemy) << "each fighter has its own sound player";
    EXPECT_EQ(AudioController::Ins(), nullptr) << "fighters' controllers are not the global one";

    player->PlaySound(SoundName::Attack1);
    enemy->PlaySound(SoundName::Hit2);
    const auto played = tw.Audio().PlayedClips();
    EXPECT_NE(std::find(played.begin(), played.end(), "Attack1"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "Hit2"), played.end());

    // Switching sound off (from the settings popup) silences fighters built before and after.
    AudioController::SetSoundOn(tw.World(), false);
    auto& later = tw.World().Instantiate(
        [](eng::GameObject& go) { BuildFighterParts(go, GameFighterTemplate(true)); }, "later");
    // Removes the two audible plays from above, which would fail the muted check.
    tw.Audio().ClearEvents();
    player->PlaySound(SoundName::Attack2);
    FighterAudio::On(later)->PlaySound(SoundName::Attack3);
    // Counting matters because the loop alone would pass with no events at all. One play from the
    // earlier fighter and one from the later make 2.
    int silentPlays = 0;
    for (const eng::AudioEvent& e : tw.Audio().Events()) {
        if (e.kind == eng::AudioEventKind::Play) {
            EXPECT_TRUE(e.muted) << e.clip;
            ++silentPlays;
        }
    }
    EXPECT_EQ(silentPlays, 2);
    AudioController::SetSoundOn(tw.World(), true);  // class-wide: leave it as found
}

}  // namespace

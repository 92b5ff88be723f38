/*
 * Runs a SoundManager in a TestWorld and reads its effects back from the audio system, the mixer
 * and the saved preferences. Spawn creates the component with two music and two effect clips, and
 * the frame stepped afterwards lets it start: it reads the saved switches, sets the group volumes
 * and plays the theme. Whatever a test wants the start to see must therefore be set before that
 * frame.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Decibels.h"
#include "support/TestWorld.h"

namespace {

using API::Sound::SoundManager;

// A constant signal, since the tests look at a clip's name and length and not at its sound. At one
// channel the sample count is seconds times the rate, with a fraction cut off by the cast.
std::shared_ptr<const eng::AudioClip> Tone(const std::string& name, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * eng::AudioClip::kSampleRate),
                               0.25f);
    return eng::AudioClip::FromFloat(name, 1, eng::AudioClip::kSampleRate, samples);
}

struct SoundManagerFixture : ::testing::Test {
    TestWorld tw;

    // The clip lists are filled inside the Instantiate callback, so the component has them before
    // its first frame. The world owns the component; the reference is good for as long as the
    // object lives.
    SoundManager& Spawn(const std::string& name = "SoundManager") {
        SoundManager* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& go) {
                made = &go.AddComponent<SoundManager>();
                made->musicClips = {Tone("Theme", 2), Tone("Battle", 2)};
                made->sfxClips = {Tone("Click", 0.1), Tone("Boom", 0.5)};
            },
            name);
        return *made;
    }
    // The group must exist, as the result is dereferenced without a check; the same holds for the
    // handle in State.
    float GroupDb(std::string_view group) { return *tw.Audio().Mixer().VolumeDb(group); }
    eng::AudioSourceState State(eng::AudioSourceHandle h) { return *tw.Audio().State(h); }
};

TEST_F(SoundManagerFixture, StartingRoutesALoopingThemeToMusicAtTheOnVolumes) {
    SoundManager& sm = Spawn();
    tw.StepFrames(1);
    EXPECT_EQ(tw.Audio().Mixer().Parent("Music"), "Master");
    EXPECT_EQ(tw.Audio().Mixer().Parent("SFX"), "Master");
    EXPECT_FLOAT_EQ(GroupDb("Music"), -10.0f);
    EXPECT_FLOAT_EQ(GroupDb("SFX"), 0.0f);

    const eng::AudioSourceState music = State(sm.musicSource);
    EXPECT_EQ(music.group, "Music");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.playing);
    EXPECT_EQ(music.clip->Name(), "Theme");
    // -10 dB is 10^(-10/20), about 0.316, so the group's volume alone accounts for the gain of the
    // source.
    EXPECT_NEAR(music.gain, eng::DbToLinear(-10.0f), 1e-6);
    EXPECT_TRUE(sm.IsMusicOn());
    EXPECT_TRUE(sm.IsSFXOn());
}

TEST_F(SoundManagerFixture, SavedSwitchesSilenceTheirGroupsAtStart) {
    // Saved before Spawn, because the switches are read when the manager starts.
    tw.Prefs().SetInt(SoundManager::kMusicKey, 0);
    tw.Prefs().SetInt(SoundManager::kSfxKey, 1);
    SoundManager& sm = Spawn();
    tw.StepFrames(1);
    EXPECT_FALSE(sm.isMusicOn);
    EXPECT_TRUE(sm.isSFXOn);
    EXPECT_FLOAT_EQ(GroupDb("Music"), eng::kSilentDb);
    EXPECT_FLOAT_EQ(State(sm.musicSource).gain, 0.0f) << "-80 dB is silence, not a whisper";
    EXPECT_FLOAT_EQ(GroupDb("SFX"), 0.0f);
}

TEST_F(SoundManagerFixture, SwitchesFlipSetAndSaveTheirGroup) {
    struct Case {
        const char* name;
        std::string_view key;
        std::string_view group;
        float onDb;
        // The two members of a pair share one overloaded name, and the pointer type picks the
        // overload: without an argument it flips and returns the new state, with a bool it sets.
        bool (SoundManager::*flip)();
        void (SoundManager::*set)(bool);
    };
    const Case cases[] = {
        {"music", SoundManager::kMusicKey, "Music", -6.0f, &SoundManager::TurnOnOffMusic,
         &SoundManager::TurnOnOffMusic},
        {"sfx", SoundManager::kSfxKey, "SFX", -3.0f, &SoundManager::TurnOnOffSFX,
         &SoundManager::TurnOnOffSFX},
    };
    SoundManager& sm = Spawn();
    // The two volumes differ from the defaults and from each other, so a mix-up of groups shows in
    // the decibels.
    sm.onMusicVol = -6.0f;
    sm.onSFXVol = -3.0f;
    tw.StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE((sm.*c.flip)());
        // The fallback of -1 tells a key that was not saved from a saved 0.
        EXPECT_EQ(tw.Prefs().GetInt(c.key, -1), 0);
        EXPECT_FLOAT_EQ(GroupDb(c.group), eng::kSilentDb);
        EXPECT_TRUE((sm.*c.flip)());
        EXPECT_EQ(tw.Prefs().GetInt(c.key, -1), 1);
        EXPECT_FLOAT_EQ(GroupDb(c.group), c.onDb);
        (sm.*c.set)(true);
        EXPECT_FLOAT_EQ(GroupDb(c.group), c.onDb) << "setting keeps the state";
        (sm.*c.set)(false);
        EXPECT_EQ(tw.Prefs().GetInt(c.key, -1), 0);
    }
    // Each pass of the loop ended by setting its switch to false.
    EXPECT_FALSE(sm.IsMusicOn());
    EXPECT_FALSE(sm.IsSFXOn());
}

TEST_F(SoundManagerFixture, EffectsReuseAFreePooledSourceAndAddOneWhenAllAreBusy) {
    SoundManager& sm = Spawn();
    tw.StepFrames(1);
    // Clip 1 lasts 0.5 s, so the one-second update below ends it.
    const eng::AudioSourceHandle first = sm.PlaySFX(1, false);
    const eng::AudioSourceHandle second = sm.PlaySFX(0, true);
    ASSERT_TRUE(first);
    EXPECT_NE(first, second) << "the first is still playing";
    EXPECT_EQ(State(first).group, "SFX");
    EXPECT_TRUE(State(second).loop);

    tw.Audio().Update(1.0);  // the one-shot ends; the looping one goes on
    EXPECT_EQ(sm.PlaySFX(0, false), first);
    EXPECT_FALSE(State(first).loop) << "the reused source takes the new loop flag";
    EXPECT_EQ(sm.sourcePool.size(), 2u);

    // No time has passed since the first source was reused and the second still loops, so both are
    // busy and a third is added.
    sm.PlayButtonSFX();
    EXPECT_EQ(sm.sourcePool.size(), 3u);
    EXPECT_EQ(tw.Audio().PlayedClips().back(), "Click");
}

TEST_F(SoundManagerFixture, ClipIdsOutsideTheListsAreLoggedAndPlayNothing) {
    SoundManager& sm = Spawn();
    tw.StepFrames(1);
    // Drops the events of the theme's start, so the emptiness check below sees the rejected calls
    // alone.
    tw.Audio().ClearEvents();
    eng::LogCapture log;
    // With two clips the valid ids are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(sm.PlaySFX(2, false));
    EXPECT_FALSE(sm.PlaySFX(-1, false));
    sm.ChangeBGM(5);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no effect clip 2"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no music clip 5"));
    EXPECT_TRUE(tw.Audio().Events().empty());

    sm.ChangeBGM(1);
    EXPECT_EQ(State(sm.musicSource).clip->Name(), "Battle");
    EXPECT_TRUE(State(sm.musicSource).loop);
}

TEST_F(SoundManagerFixture, OneManagerSurvivesSceneLoadsAndACopyRemovesItself) {
    // The scene creates nothing, so what is found after loading it has outlived the load.
    tw.World().RegisterScene("Home", [](eng::World&) {});
    tw.World().LoadScene("Home");
    tw.StepFrames(1);
    SoundManager& kept = Spawn();
    tw.StepFrames(1);
    SoundManager& copy = Spawn("Copy");
    // The Ref turns empty once the copy is destroyed, while the plain reference would dangle; use
    // copyRef after the next frame.
    eng::Ref<SoundManager> copyRef(&copy);
    tw.StepFrames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(SoundManager::Ins(), &kept);
    // Master, Music and SFX.
    EXPECT_EQ(tw.Audio().Mixer().Groups().size(), 3u) << "the groups are added once";

    tw.World().LoadScene("Home");
    tw.StepFrames(1);
    EXPECT_EQ(SoundManager::Ins(), &kept);
    EXPECT_TRUE(tw.Audio().IsPlaying(kept.musicSource));
}

}  // namespace

/*
 * Runs AudioController against a null audio device and reads back the state and events that device
 * records. A controller makes one source per entry when it wakes, and PlaySound fetches the clip
 * from the library and starts that source. The music and effects switches are class-wide values
 * that a waking controller takes from the saved preferences, so they outlive a world and reach
 * controllers made later. Only a controller marked as singleton registers for Ins(), while
 * fighters keep their own and are found through their game object.
 */
#include "game/audio/AudioController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/audio/AudioRig.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/store/ScratchDir.h"
#include "support/TestWorld.h"

namespace {

using audio_test::SpawnController;
using audio_test::ToneLibrary;

// Each test gets a new world and a new tone library, so source counts, recorded events and the
// library's request count all start from zero.
struct AudioFixture : ::testing::Test {
    TestWorld tw;
    std::shared_ptr<SoundLibrary> library = ToneLibrary();

    AudioController& Global(const std::string& name = "Audio") {
        return SpawnController(tw.World(), name, true, library);
    }
    AudioController& Fighter(const std::string& name) {
        return SpawnController(tw.World(), name, false, library);
    }
    // Returns a copy of the source's state at this moment, so a result kept in a variable does not
    // follow later calls. A missing entry records a failure and yields a default state, because a
    // fatal assertion cannot be used in a function that returns a value.
    eng::AudioSourceState State(AudioController& c, SoundName name) {
        Sound* sound = c.GetSound(name);
        EXPECT_NE(sound, nullptr) << ToString(name);
        return sound ? tw.Audio().State(sound->source).value_or(eng::AudioSourceState{})
                     : eng::AudioSourceState{};
    }
    // Every source of the array `name` belongs to is muted (or none is).
    void ExpectMuted(AudioController& c, bool music, bool muted) {
        // The flag picks the array. Each source must exist on the device, as the state is read
        // without a check.
        for (const Sound& s : music ? c.musicSounds : c.sfxSound) {
            SCOPED_TRACE(c.gameObject().name + "/" + s.name);
            EXPECT_EQ(tw.Audio().State(s.source)->muted, muted);
        }
    }
};

TEST_F(AudioFixture, WakingMakesOneSourcePerEntryWithItsSettingsAndSynthesisesNothing) {
    AudioController* made = nullptr;
    // The callback runs before the controller wakes, so the volume and pitch written there are
    // already in place when the sources are made from the entries.
    tw.World().Instantiate(
        [&](eng::GameObject& go) {
            made = &go.AddComponent<AudioController>();
            made->UseGameSounds(library);
            made->sfxSound[0].volume = 0.25f;
            made->sfxSound[0].pitch = 1.5f;
        },
        "Fighter");
    AudioController& c = *made;
    EXPECT_EQ(tw.Audio().SourceCount(), c.musicSounds.size() + c.sfxSound.size());
    ASSERT_EQ(c.musicSounds.size(), 2u);
    // Source ids grow in the order of creation, so comparing the first id of each array shows
    // which array was handled first.
    EXPECT_LT(c.musicSounds[0].source.id, c.sfxSound[0].source.id) << "music first";

    const eng::AudioSourceState theme = State(c, SoundName::MenuMusic);
    EXPECT_TRUE(theme.loop);
    EXPECT_FALSE(theme.playing);
    const eng::AudioSourceState first = *tw.Audio().State(c.sfxSound[0].source);
    EXPECT_FLOAT_EQ(first.volume, 0.25f);
    EXPECT_FLOAT_EQ(first.pitch, 1.5f);
    EXPECT_FALSE(first.loop);
    // Making the sources asks the library for nothing. The first request comes with the first
    // PlaySound.
    EXPECT_EQ(library->Requested(), 0u) << "clips are made when first played";
}

TEST_F(AudioFixture, PlayStartsFromTheBeginningWithTheEntrysLoopUnlessToldOtherwise) {
    AudioController& c = Global();
    c.PlaySound(SoundName::ButtonClick);
    eng::AudioSourceState s = State(c, SoundName::ButtonClick);
    EXPECT_TRUE(s.playing);
    EXPECT_FALSE(s.loop);
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip->Name(), "ButtonClick");
    EXPECT_EQ(library->Requested(), 1u);

    // Moves the 0.25 second tone to 0.1, so a position of 0 after the next call can only come from
    // a restart.
    tw.Audio().Update(0.1);
    c.PlaySound(SoundName::ButtonClick);
    EXPECT_DOUBLE_EQ(State(c, SoundName::ButtonClick).position, 0.0) << "restarts";

    // The loop argument holds for this call alone. The entry is not changed, so the next call
    // without it plays unlooped.
    c.PlaySound(SoundName::Surf, true);
    EXPECT_TRUE(State(c, SoundName::Surf).loop);
    c.PlaySound(SoundName::Surf);
    EXPECT_FALSE(State(c, SoundName::Surf).loop) << "back to the entry's own flag";

    c.PlaySound(SoundName::GameMusic);
    EXPECT_TRUE(State(c, SoundName::GameMusic).loop);
    // Every call counts as a play, the repeated ones too, hence five names for three different
    // sounds.
    EXPECT_EQ(tw.Audio().PlayedClips(), (std::vector<std::string>{"ButtonClick", "ButtonClick",
                                                                  "Surf", "Surf", "GameMusic"}));
}

TEST_F(AudioFixture, StopPauseAndResumeActOnTheOneEntry) {
    AudioController& c = Global();
    c.PlaySound(SoundName::MenuMusic);
    c.PlaySound(SoundName::Fight);
    // Leaves both sounds under way at 0.1. The effect lasts 0.25 seconds, so it is still playing
    // when it is checked after the pause.
    tw.Audio().Update(0.1);

    c.PauseSound(SoundName::MenuMusic);
    EXPECT_TRUE(State(c, SoundName::MenuMusic).paused);
    EXPECT_TRUE(State(c, SoundName::Fight).playing);
    // Time passes while the theme is paused. Had it kept running it would stand at 0.6, but it
    // resumes from 0.1.
    tw.Audio().Update(0.5);
    c.UnPauseSound(SoundName::MenuMusic);
    EXPECT_TRUE(State(c, SoundName::MenuMusic).playing);
    EXPECT_NEAR(State(c, SoundName::MenuMusic).position, 0.1, 1e-3) << "held in place";

    c.StopSound(SoundName::MenuMusic);
    EXPECT_FALSE(State(c, SoundName::MenuMusic).playing);
    // Resuming undoes a pause only, so it must not start an entry that was stopped.
    c.UnPauseSound(SoundName::MenuMusic);
    EXPECT_FALSE(State(c, SoundName::MenuMusic).playing) << "a stopped entry stays stopped";
}

// Attack2 is never started and serves as the control: pausing everything must not mark it paused,
// and resuming everything must not start it.
TEST_F(AudioFixture, PauseAllHoldsBothArraysAndUnPauseAllContinuesOnlyWhatWasPlaying) {
    AudioController& c = Global();
    c.PlaySound(SoundName::GameMusic);
    c.PlaySound(SoundName::Attack1);
    c.PauseAllSound();
    EXPECT_TRUE(State(c, SoundName::GameMusic).paused);
    EXPECT_TRUE(State(c, SoundName::Attack1).paused);
    EXPECT_FALSE(State(c, SoundName::Attack2).paused);

    c.UnPauseAllSound();
    EXPECT_TRUE(State(c, SoundName::GameMusic).playing);
    EXPECT_TRUE(State(c, SoundName::Attack1).playing);
    EXPECT_FALSE(State(c, SoundName::Attack2).playing);
}

// With nothing saved, a waking controller sets both class-wide switches to 1 and leaves its
// sources unmuted.
TEST_F(AudioFixture, EmptyPreferencesMeanBothSwitchesOn) {
    AudioController& c = Global();
    EXPECT_EQ(AudioController::IsMusicOn, 1);
    EXPECT_EQ(AudioController::IsSoundOn, 1);
    ExpectMuted(c, true, false);
    ExpectMuted(c, false, false);
}

// Each switch mutes exactly its own array, on every live controller of the world — the global
// one and the fighters' — saves itself, and is followed by controllers created afterwards.
TEST_F(AudioFixture, ASwitchAppliesToEveryControllerNowAndLater) {
    // Holds what differs between the two switches, with the calls as member pointers, so one test
    // body covers both.
    struct Case {
        const char* name;
        bool music;
        std::string_view key;
        void (AudioController::*off)();
        void (AudioController::*on)();
    };
    const Case cases[] = {
        {"music", true, AudioController::musicStatus, &AudioController::MuteMusic,
         &AudioController::UnMuteMusic},
        {"effects", false, AudioController::soundStatus, &AudioController::MuteSound,
         &AudioController::UnMuteSound},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A world per case gives each its own preferences, so the value saved by the first case
        // cannot reach the second.
        TestWorld world;
        AudioController& global = SpawnController(world.World(), "Audio", true, library);
        AudioController& player = SpawnController(world.World(), "Player", false, library);
        // Started before the switch is turned off, to show later that muting silences a source
        // without stopping it.
        player.PlaySound(k.music ? SoundName::GameMusic : SoundName::Attack1);

        (global.*k.off)();
        // The default of -1 tells a saved 0 apart from a key that was never written.
        EXPECT_EQ(world.Prefs().GetInt(k.key, -1), 0);
        EXPECT_EQ(k.music ? AudioController::IsMusicOn : AudioController::IsSoundOn, 0);
        for (AudioController* c : {&global, &player}) {
            const auto muted = [&](bool music) {
                bool all = true;
                for (const Sound& s : music ? c->musicSounds : c->sfxSound)
                    all = all && world.Audio().State(s.source)->muted;
                return all;
            };
            EXPECT_TRUE(muted(k.music)) << c->gameObject().name;
            EXPECT_FALSE(muted(!k.music)) << c->gameObject().name << ": the other switch";
        }
        EXPECT_TRUE(world.Audio().IsPlaying(
            player.GetSound(k.music ? SoundName::GameMusic : SoundName::Attack1)->source))
            << "a muted source keeps playing";

        // Made while the switch is off, so its sources have to be muted from the start, with no
        // call on this controller.
        AudioController& enemy = SpawnController(world.World(), "Enemy", false, library);
        for (const Sound& s : k.music ? enemy.musicSounds : enemy.sfxSound)
            EXPECT_TRUE(world.Audio().State(s.source)->muted) << "created later: " << s.name;

        (player.*k.on)();
        EXPECT_EQ(world.Prefs().GetInt(k.key, -1), 1);
        // The switch went off through the global controller and comes back on through the
        // player's. All three follow, including the one made in between.
        for (AudioController* c : {&global, &player, &enemy}) {
            for (const Sound& s : k.music ? c->musicSounds : c->sfxSound)
                EXPECT_FALSE(world.Audio().State(s.source)->muted);
        }
    }
}

// Muting brings the gain to 0 but the clock runs on: 0.5 seconds heard and 0.5 muted put the
// two-second theme at 1.0. A mute that paused would leave it at 0.5.
TEST_F(AudioFixture, MutedMusicGoesOnSilentlyAndResumesInPlace) {
    AudioController& c = Global();
    c.PlaySound(SoundName::MenuMusic);
    tw.Audio().Update(0.5);
    c.MuteMusic();
    EXPECT_FLOAT_EQ(State(c, SoundName::MenuMusic).gain, 0.0f);
    tw.Audio().Update(0.5);
    c.UnMuteMusic();
    const eng::AudioSourceState s = State(c, SoundName::MenuMusic);
    EXPECT_TRUE(s.playing);
    EXPECT_GT(s.gain, 0.0f);
    EXPECT_NEAR(s.position, 1.0, 1e-3);
}

TEST_F(AudioFixture, ANameWithoutAnEntryLogsNoSoundAndPlaysNothing) {
    AudioController* c = nullptr;
    tw.World().Instantiate(
        [&](eng::GameObject& go) {
            c = &go.AddComponent<AudioController>();
            // Only the library is set and the entries are filled in by hand, so most sound names
            // have no entry here.
            c->library = library;
            // "ButtonClicked" filed under music: effects are never looked up there.
            c->musicSounds = {Sound{.name = "MenuBackground", .loop = true},
                              Sound{.name = "ButtonClicked"}};
            c->sfxSound = {Sound{.name = "Attack1"}};
        },
        "Sparse");
    // Drops whatever waking the controller recorded, so the empty event list below speaks only for
    // the calls under test.
    tw.Audio().ClearEvents();
    eng::LogCapture log;
    const std::vector<void (*)(AudioController&)> calls = {
        [](AudioController& a) { a.PlaySound(SoundName::Fight); },
        [](AudioController& a) { a.PlaySound(SoundName::ButtonClick, true); },
        [](AudioController& a) { a.PlaySound(SoundName::GameMusic); },
        [](AudioController& a) { a.StopSound(SoundName::KO); },
        [](AudioController& a) { a.PauseSound(SoundName::KO); },
        [](AudioController& a) { a.UnPauseSound(SoundName::KO); },
    };
    for (auto call : calls) {
        // Cleared before each call, so that every call has to log its own message and cannot pass
        // on an earlier one.
        log.Clear();
        call(*c);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Debug, "No sound"));
    }
    EXPECT_TRUE(tw.Audio().Events().empty());
    // The same name gives null among the effects but is found when the second argument asks for
    // the music array. A lookup stays within one array.
    EXPECT_EQ(c->GetSound(SoundName::ButtonClick), nullptr);
    EXPECT_NE(c->GetSound(SoundName::ButtonClick, true), nullptr);

    log.Clear();
    // The counterpart to the failing calls: an entry that does exist plays and logs no such
    // message.
    c->PlaySound(SoundName::Attack1);
    EXPECT_FALSE(log.Contains(eng::LogLevel::Debug, "No sound"));
    EXPECT_EQ(tw.Audio().PlayedClips(), std::vector<std::string>{"Attack1"});
}

TEST_F(AudioFixture, AnEntryWithoutClipOrLibraryIsAnErrorNotACrash) {
    AudioController* c = nullptr;
    tw.World().Instantiate(
        [&](eng::GameObject& go) {
            c = &go.AddComponent<AudioController>();
            // An entry with neither a clip of its own nor a library to supply one. Playing it must
            // log an error with the entry's name and start nothing.
            c->sfxSound = {Sound{.name = "Block"}};
        },
        "NoLibrary");
    eng::LogCapture log;
    c->PlaySound(SoundName::Block);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Block' has no clip"));
    EXPECT_TRUE(tw.Audio().PlayedClips().empty());
}

// Follows the registration behind Ins() through its whole life: a fighter leaves it empty, the
// first global takes it, a second global is turned away, and destroying the holder frees it for
// the next.
TEST_F(AudioFixture, TheFirstGlobalWinsAndFightersNeverTakeTheRegistration) {
    AudioController& fighter = Fighter("Player");
    EXPECT_EQ(AudioController::Ins(), nullptr);
    AudioController& global = Global("Audio");
    EXPECT_EQ(AudioController::Ins(), &global);

    const std::size_t sources = tw.Audio().SourceCount();
    AudioController& copy = Global("AudioCopy");
    // Watches the copy without keeping it alive. The reference turns empty once the copy is
    // destroyed, after which the plain reference must not be used.
    eng::Ref<AudioController> copyRef(&copy);
    EXPECT_EQ(tw.Audio().SourceCount(), sources) << "a rejected copy makes no source";
    Fighter("Enemy");
    // Destruction takes effect with a frame, so the rejected copy is gone only after this step.
    tw.StepFrames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(AudioController::Ins(), &global);
    // The lookup by game object finds the fighter's own controller, whatever is registered as the
    // global one.
    EXPECT_EQ(FighterAudio::On(fighter.gameObject()), &fighter);

    eng::World& w = tw.World();
    w.Destroy(global);
    tw.StepFrames(1);
    EXPECT_EQ(AudioController::Ins(), nullptr);
    AudioController& next = Global("AudioNext");
    EXPECT_EQ(AudioController::Ins(), &next) << "removing the controller frees the registration";
}

TEST_F(AudioFixture, TheGlobalMarkedToSurviveOutlivesASceneChangeAndFreesItsSources) {
    // Both scenes are built empty, so every source counted below belongs to a controller made by
    // this test.
    tw.World().RegisterScene("Home", [](eng::World&) {});
    tw.World().RegisterScene("Game", [](eng::World&) {});
    tw.World().LoadScene("Home");
    tw.StepFrames(1);
    // The last argument marks the controller to survive scene changes. The fighter made next lacks
    // the mark and goes with its scene.
    AudioController& global = SpawnController(tw.World(), "Audio", true, library, true);
    AudioController& fighter = Fighter("Player");
    const std::size_t globalSources = global.musicSounds.size() + global.sfxSound.size();
    // Both controllers have the same entries, so together they own twice the sources of one.
    EXPECT_EQ(tw.Audio().SourceCount(), 2 * globalSources);
    (void)fighter;

    tw.World().LoadScene("Game");
    tw.StepFrames(1);
    EXPECT_EQ(AudioController::Ins(), &global);
    EXPECT_EQ(tw.Audio().SourceCount(), globalSources) << "the fighter's sources went with it";
}

// Without a device, waking logs a warning and the calls must still return. The switches work as
// usual because they do not depend on sources.
TEST_F(AudioFixture, AWorldWithoutAudioStaysSilentButAnswers) {
    eng::LogCapture log;
    eng::World bare;
    AudioController& c = SpawnController(bare, "Audio", true, library);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no audio device"));
    c.PlaySound(SoundName::ButtonClick);
    c.MuteSound();
    c.PauseAllSound();
    EXPECT_EQ(AudioController::IsSoundOn, 0);
    // The switch is class-wide and would stay off after this world is gone, so it is turned on
    // again.
    c.UnMuteSound();
}

// The switches live in the profile: a player who turned the effects off finds them off after a
// restart — the new controllers start muted — and music untouched.
TEST(AudioRestart, SwitchesPersistInTheProfileFile) {
    eng::test::ScratchDir dir;
    const auto file = dir.Path() / "profile.db";
    // Stands for one start of the game: every call opens the same profile file but makes a new
    // world and a new audio device, so only what was saved carries over.
    const auto boot = [&] {
        eng::Services s = eng::Services::Make(
            std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 1, 1, 9, 0, 0)),
            eng::ProfileDatabase::Open(file), CLASHLINE_ASSET_DIR);
        s.audio = std::make_unique<eng::NullAudioDevice>();
        return std::make_unique<eng::World>(std::move(s));
    };
    const auto library = ToneLibrary();
    {
        // This world ends with the inner scope, and the profile database it owns goes with it
        // before the second start opens the file.
        auto world = boot();
        AudioController& c = SpawnController(*world, "Audio", true, library);
        c.MuteSound();
    }
    // Without this line the value would still be 0 from MuteSound, and the check after the second
    // start would pass even if nothing had been saved.
    AudioController::IsSoundOn = 1;  // a new process starts with the class defaults

    auto world = boot();
    // The cast is valid because boot() installs this device type in every world it makes.
    auto& device = static_cast<eng::NullAudioDevice&>(*world->GetServices().audio);
    AudioController& c = SpawnController(*world, "Audio", true, library);
    AudioController& fighter = SpawnController(*world, "Player", false, library);
    EXPECT_EQ(AudioController::IsSoundOn, 0);
    EXPECT_EQ(AudioController::IsMusicOn, 1);
    // The fighter is checked too: the saved switch has to reach each new controller, not just the
    // global one.
    for (AudioController* a : {&c, &fighter}) {
        for (const Sound& s : a->sfxSound)
            EXPECT_TRUE(device.State(s.source)->muted) << s.name;
        for (const Sound& s : a->musicSounds)
            EXPECT_FALSE(device.State(s.source)->muted) << s.name;
    }
}

}  // namespace

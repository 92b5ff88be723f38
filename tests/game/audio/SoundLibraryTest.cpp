/*
 * Checks that a sound is rendered one time and that the outcome, a clip or null, is kept for later
 * requests. The first test walks the shared library and its real clips; the other two build a
 * private library around a lambda, so renderer calls can be counted, held back or made to fail.
 * Prefetch starts the work on another thread, and Clip waits for a rendering already under way.
 */
#include "game/audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <set>
#include <string>
#include <thread>

#include "game/audio/SoundDict.h"
#include "platform/log/Log.h"

namespace {

// Every SoundName resolves: an entry named as the dictionary says, in the array its kind says,
// and a synthesised clip that is really audible (and, for the themes, long enough to loop).
TEST(SoundLibrary, EverySoundNameHasAnEntryAndAnAudibleClip) {
    const auto music = SoundLibrary::MusicEntries();
    const auto effects = SoundLibrary::EffectEntries();
    const auto has = [](const std::vector<Sound>& sounds, std::string_view name) {
        return std::any_of(sounds.begin(), sounds.end(),
                           [&](const Sound& s) { return s.name == name; });
    };
    std::set<std::string_view> entryNames;
    SoundLibrary& library = *SoundLibrary::Shared();
    for (const eng::EnumName<SoundName>& row : SoundNameNames()) {
        SCOPED_TRACE(std::string(row.name));
        const std::string_view entry = SoundEntryName(row.value);
        ASSERT_FALSE(entry.empty());
        EXPECT_TRUE(entryNames.insert(entry).second) << "two sounds share entry " << entry;
        const bool isMusic = row.value == SoundName::MenuMusic || row.value == SoundName::GameMusic;
        EXPECT_EQ(IsMusic(row.value), isMusic);
        EXPECT_TRUE(has(isMusic ? music : effects, entry));
        EXPECT_FALSE(has(isMusic ? effects : music, entry));

        const auto clip = library.Clip(row.value);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), row.name);
        int peak = 0;
        // Widening to int before abs lets -32768 become 32768, which 16 bits cannot hold.
        for (std::int16_t s : clip->Samples())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The integer division gives 3276, a tenth of full scale, and 20 * log10(0.1) is -20.
        EXPECT_GT(peak, 32768 / 10) << "louder than -20 dBFS at its peak";
        EXPECT_GT(clip->Length(), isMusic ? 5.0 : 0.05);
    }
    // The loop ties each name to a distinct entry in one list, so equal totals mean no entry is
    // left without a name.
    EXPECT_EQ(music.size() + effects.size(), SoundNameNames().size());
    for (const Sound& s : music)
        EXPECT_TRUE(s.loop) << s.name;
    for (const Sound& s : effects)
        EXPECT_FALSE(s.loop) << s.name;
    EXPECT_EQ(SoundLibrary::Shared()->Clip(SoundName::Fight), library.Clip(SoundName::Fight))
        << "made once and shared";
}

TEST(SoundLibrary, PrefetchedSoundsAreMadeOnAnotherThreadOnceAndWaitedFor) {
    std::atomic<int> calls = 0;
    // Holds the renderer inside its call, so the repeated requests below arrive while the first
    // rendering is unfinished.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> onMain = false;
    SoundLibrary library([&](SoundName) -> std::shared_ptr<const eng::AudioClip> {
        ++calls;
        // Or-ing with the old value keeps a single call on the main thread from being overwritten
        // by a later one.
        onMain = onMain || std::this_thread::get_id() == main;
        released.wait();
        return eng::AudioClip::FromPcm16("tone", 1, eng::AudioClip::kSampleRate, {1, 2, 3});
    });
    library.Prefetch({SoundName::GameMusic, SoundName::GameMusic});
    library.Prefetch({SoundName::GameMusic});
    // Must come before Clip, which waits for the rendering, which in turn waits for this; the
    // other order would hang.
    release.set_value();
    const auto clip = library.Clip(SoundName::GameMusic);
    ASSERT_TRUE(clip) << "the clip still in the making is waited for";
    EXPECT_EQ(library.Clip(SoundName::GameMusic), clip);
    // This time the clip is finished, a different case from the two prefetches above.
    library.Prefetch({SoundName::GameMusic});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(onMain);
}

TEST(SoundLibrary, ASoundTheRendererCannotMakeIsLoggedOnceAndStaysNull) {
    int calls = 0;
    SoundLibrary library([&](SoundName) -> std::shared_ptr<const eng::AudioClip> {
        ++calls;
        return nullptr;
    });
    // Has to exist before the first Clip call, where the one error is logged.
    eng::LogCapture log;
    EXPECT_EQ(library.Clip(SoundName::KO), nullptr);
    EXPECT_EQ(library.Clip(SoundName::KO), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const eng::LogEntry& e) { return e.level == eng::LogLevel::Error; }),
              1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'KO'"));
}

}  // namespace

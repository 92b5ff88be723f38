/*
 * Writes short lines of notes and drum hits into a step sequencer, renders the pattern to samples
 * and measures loudness and pitch in chosen stretches of time. Tempo, steps per beat and step
 * count fix a pattern's length. Tracks are added first, the index each returns is used to write
 * lines at a starting step, and Render then produces the sound.
 */
#include "platform/audio/StepSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>

#include "platform/log/Log.h"

namespace eng {
namespace {

// An empty span gives 0 instead of a division by zero. Pure silence comes out as exactly 0, so
// tests can compare with equality.
double Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Samples between two times of a canvas.
std::span<const float> Between(const AudioSynth& s, double from, double to) {
    // Times are cut down to whole samples. The caller must keep from at or before to, because b -
    // a is unsigned, and to within the canvas. The result is a view, so the canvas must outlive
    // it.
    const auto a = static_cast<std::size_t>(from * kSynthRate);
    const auto b = static_cast<std::size_t>(to * kSynthRate);
    return s.Samples().subspan(a, b - a);
}

TEST(StepSequencer, ParsesNoteNames) {
    struct Case {
        const char* token;
        std::optional<int> midi;
    };
    // The number is 12 × (octave + 1) plus the semitone: C#4 is 12 × 5 + 1 = 61. A flat on C drops
    // below the octave, so Cb4 equals B3. G9 is 127, the top of the MIDI range.
    const Case cases[] = {
        {"C4", 60},
        {"A4", 69},
        {"C#4", 61},
        {"Db4", 61},
        {"B3", 59},
        {"Cb4", 59},
        {"A0", 21},
        {"G9", 127},
        {"G#5", 80},
        {"H4", std::nullopt},
        {"c4", std::nullopt},
        {"C", std::nullopt},
        {"C10", std::nullopt},
        {"C#", std::nullopt},
        {"C4x", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSequencer::ParseNote(c.token), c.midi) << "'" << c.token << "'";
}

TEST(StepSequencer, NotesSoundOnTheirStepsAtTheirPitch) {
    StepSequencer seq(120, 4, 16);  // steps of 0.125 s, two seconds in all
    ASSERT_EQ(seq.FrameCount(), 88200u);
    const int lead = seq.AddTrack({.wave = Waveform::Sine, .env = {0.001f, 0, 1, 0.01f}});
    // The note starts at 4 × 0.125 = 0.5 s, and four steps later, at 1.0 s, the rests begin.
    ASSERT_TRUE(seq.Line(lead, 4, "A4 - - - . . . ."));
    const AudioSynth out = seq.Render();
    ASSERT_EQ(out.FrameCount(), 88200u);
    EXPECT_EQ(Rms(Between(out, 0, 0.5)), 0.0) << "nothing before step 4";
    EXPECT_GT(Rms(Between(out, 0.5, 0.9)), 0.1);
    EXPECT_EQ(Rms(Between(out, 1.0, 2.0)), 0.0) << "the rests are silent";
    int crossings = 0;
    const auto held = Between(out, 0.5, 0.9);
    // A sine crosses zero upwards once per cycle, so 440 Hz over 0.4 s gives 176 crossings. The
    // tolerance covers cycles cut at the edges.
    for (std::size_t i = 1; i < held.size(); ++i)
        crossings += held[i - 1] < 0 && held[i] >= 0;
    EXPECT_NEAR(crossings, 440 * 0.4, 2);
}

TEST(StepSequencer, PatternLengthIsExactAndTailsComeRoundToTheStart) {
    EXPECT_EQ(StepSequencer(150, 4, 128).FrameCount(), 128u * 4410u);
    // A step here is 5512.5 samples. Rounding it down before multiplying by 128 would lose 64
    // samples, so the total has to be computed from the exact length.
    EXPECT_EQ(StepSequencer(120, 4, 128).FrameCount(), 705600u);

    StepSequencer seq(120, 4, 16);
    const int bell = seq.AddTrack({.wave = Waveform::Sine, .env = {0.001f, 0.1f, 0.5f, 0.5f}});
    // Step 15 is the last, from 1.875 s to 2.0 s, so any sound at the start must have wrapped
    // round.
    ASSERT_TRUE(seq.Line(bell, 15, "E5"));
    const AudioSynth out = seq.Render();
    EXPECT_GT(Rms(Between(out, 0, 0.2)), 0.01) << "the last note's release rings into the top";
}

TEST(StepSequencer, DrumTracksHitWhereTheLineSays) {
    StepSequencer seq(120, 4, 16);
    const int kick = seq.AddDrums(Drum::Kick, 0.8f);
    // The X is the ninth token, step 8, which falls at 8 × 0.125 = 1.0 s.
    ASSERT_TRUE(seq.Line(kick, 0, ". . . . . . . . X . . . . . . ."));
    const AudioSynth out = seq.Render();
    EXPECT_EQ(Rms(Between(out, 0, 1.0)), 0.0);
    EXPECT_GT(Rms(Between(out, 1.0, 1.2)), 0.1);
}

TEST(StepSequencer, RefusesBadLinesWithoutWritingAnything) {
    StepSequencer seq(120, 4, 16);
    const int lead = seq.AddTrack({});
    const int hat = seq.AddDrums(Drum::Hat, 1);
    struct Case {
        const char* what;
        int track, first;
        const char* line;
        int perToken;
        const char* logged;
    };
    // Where a bad token follows good ones, a line written while it is being parsed would leave its
    // first notes behind. The length rows overrun 16 steps: 14 + 3 = 17, and 9 tokens × 2 = 18.
    const Case cases[] = {
        {"unknown track", 7, 0, "C4", 1, "no track 7"},
        {"negative track", -1, 0, "C4", 1, "no track -1"},
        {"bad note after good ones", lead, 0, "C4 D4 Q4", 1, "bad token 'Q4'"},
        {"note on drums", hat, 0, "x C4", 1, "bad token 'C4'"},
        {"hit on a melody", lead, 0, "x", 1, "bad token 'x'"},
        {"past the end", lead, 14, "C4 D4 E4", 1, "past the pattern"},
        {"too long at two steps a token", lead, 0, "C4 - - - - - - - -", 2, "past the pattern"},
        {"no steps per token", lead, 0, "C4", 0, "steps per token"},
        {"negative start", lead, -2, "C4", 1, "steps per token"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(seq.Line(c.track, c.first, c.line, c.perToken)) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    }
    EXPECT_EQ(seq.Render().Peak(), 0.0f) << "a refused line writes no part of itself";
}

TEST(StepSequencer, UnusableTempoFallsBackToADefaultPattern) {
    LogCapture log;
    const StepSequencer seq(0, 4, 16);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "using 120, 4, 16"));
    EXPECT_EQ(seq.Steps(), 16);
    EXPECT_DOUBLE_EQ(seq.StepSeconds(), 0.125);
}

}  // namespace
}  // namespace eng

/*
 * Tests the sound-building blocks (sine, oscillator, envelope, noise, filter) and then the
 * AudioSynth canvas that tones, mixes and echoes are written into. Most checks measure the
 * produced samples, counting rising zero crossings for pitch and taking the RMS for loudness,
 * instead of comparing whole waveforms.
 */
#include "platform/audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "platform/random/Random.h"

namespace eng {
namespace {

// Rising zero crossings: one per cycle for every waveform we make.
int RisingCrossings(std::span<const float> s) {
    int n = 0;
    // Starts at 1 because each step looks back one sample. Zero counts as already risen, so a wave
    // that lands exactly on 0 is counted once.
    for (std::size_t i = 1; i < s.size(); ++i)
        n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

double Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    // Needs at least one sample, as an empty span would divide zero by zero.
    return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SineTurns, MatchesTheLibrarySine) {
    double worst = 0;
    // Spans three turns either side of zero, so negative phases and wrapping are covered too.
    for (double t = -3.0; t <= 3.0; t += 0.000731)
        worst = std::max(worst, std::abs(SineTurns(t) - std::sin(2 * std::numbers::pi * t)));
    EXPECT_LT(worst, 1e-6);
}

TEST(Oscillator, EveryWaveformRunsAtItsFrequencyAndStaysCentred) {
    struct Case {
        Waveform wave;
        float hz;
    };
    const Case cases[] = {{Waveform::Sine, 440}, {Waveform::Square, 440},
                          {Waveform::Saw, 440},  {Waveform::Triangle, 440},
                          {Waveform::Sine, 55},  {Waveform::Square, 3000},
                          {Waveform::Saw, 5000}};
    for (const Case& c : cases) {
        Oscillator osc(c.wave);
        // One second of sound, so the crossing count is the frequency in hertz, give or take a
        // cycle cut at the ends.
        std::vector<float> s(kSynthRate);
        for (float& v : s)
            v = osc.Next(c.hz);
        double mean = 0, peak = 0;
        for (float v : s) {
            mean += v;
            peak = std::max(peak, static_cast<double>(std::abs(v)));
        }
        mean /= static_cast<double>(s.size());
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.wave) << " at " << c.hz << " Hz");
        EXPECT_NEAR(RisingCrossings(s), c.hz, 1);
        EXPECT_NEAR(mean, 0, 0.01);
        // Smoothed edges take a little off the peak of a saw near the top of the range.
        EXPECT_GT(peak, 0.75);
        EXPECT_LT(peak, 1.15);
    }
}

TEST(Adsr, LevelFollowsTheStages) {
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        double t, gate;
        float level;
    };
    // Decay and release follow a squared curve. Halfway through the decay, at 0.2, the level is
    // 0.5 + 0.5 · 0.5² = 0.625, and halfway through the release, at 1.2, it is 0.5 · 0.5² = 0.125.
    const Case cases[] = {
        {-0.1, 1, 0},       {0, 1, 0},
        {0.05, 1, 0.5f},    {0.1, 1, 1},
        {0.2, 1, 0.625f},   {0.3, 1, 0.5f},
        {0.9, 1, 0.5f},     {1.0, 1, 0.5f},
        {1.2, 1, 0.125f},   {1.4, 1, 0},
        {3.0, 1, 0},  // a gate shut mid-attack releases from where the level had got to
        {0.05, 0.05, 0.5f}, {0.25, 0.05, 0.125f},
        {0.45, 0.05, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(env.Level(c.t, c.gate), c.level, 1e-5f) << "t " << c.t << " gate " << c.gate;
    // The gate of 1.0 plus the release of 0.4.
    EXPECT_NEAR(env.Length(1.0), 1.4, 1e-6);
}

TEST(WhiteNoise, SeedsRepeatWhateverTheGameRandomDoes) {
    WhiteNoise a(42), b(42), other(43);
    Random::InitState(99);
    bool differs = false;
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float x = a.Next();
        // Draws from the shared generator between the two noise calls. If WhiteNoise used that
        // generator, a and b would drift apart.
        Random::Range(0, 10);
        EXPECT_EQ(x, b.Next());
        differs |= x != other.Next();
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 20000, 0, 0.02);
}

TEST(OnePoleFilter, PassesItsBandAndCutsTheOther) {
    struct Case {
        OnePoleFilter::Mode mode;
        float hz;
        double minGain, maxGain;
    };
    using M = OnePoleFilter::Mode;
    // With the cutoff at 1000 Hz, a one-pole low-pass has a gain of about 0.995 at 100 Hz and 0.1
    // at 10000 Hz; the high-pass mirrors this.
    const Case cases[] = {
        {M::LowPass, 100, 0.95, 1.0},
        {M::LowPass, 10000, 0.0, 0.15},
        {M::HighPass, 100, 0.0, 0.15},
        {M::HighPass, 10000, 0.9, 1.0},
    };
    for (const Case& c : cases) {
        OnePoleFilter filter(c.mode, 1000);
        Oscillator osc(Waveform::Sine);
        std::vector<float> in, out;
        for (int i = 0; i < kSynthRate; ++i) {
            const float x = osc.Next(c.hz);
            const float y = filter.Process(x);
            if (i >= kSynthRate / 2) {  // past the settling
                in.push_back(x);
                out.push_back(y);
            }
        }
        const double gain = Rms(out) / Rms(in);
        EXPECT_GE(gain, c.minGain) << c.hz << " Hz";
        EXPECT_LE(gain, c.maxGain) << c.hz << " Hz";
    }
}

TEST(AudioSynth, GlidesHeadForTheirTarget) {
    AudioSynth s(1.0);
    // No attack, decay or release and full sustain, so only the pitch changes over the second.
    s.AddTone({.gate = 1.0, .hz = 200, .toHz = 800, .env = {0, 0, 1, 0}});
    const auto all = s.Samples();
    const std::size_t tenth = kSynthRate / 10;
    // The glide is exponential: about 214 Hz over the first tenth, 748 Hz over the last.
    EXPECT_NEAR(RisingCrossings(all.first(tenth)), 21, 2);
    EXPECT_NEAR(RisingCrossings(all.last(tenth)), 75, 2);
}

TEST(AudioSynth, WrapCanvasCarriesTheTailRoundToTheStart) {
    // Sounds from 0.09 to 0.14 on a canvas 0.1 long, so the last 0.04 runs over the end and, when
    // wrapped, covers the 20 ms measured below.
    const AudioSynth::Tone late{.start = 0.09, .gate = 0.05, .hz = 440, .env = {0.001f, 0, 1, 0}};
    AudioSynth wrap(0.1, AudioSynth::Edges::Wrap), open(0.1);
    wrap.AddTone(late);
    open.AddTone(late);
    const std::size_t head = kSynthRate / 50;  // the first 20 ms
    EXPECT_GT(Rms(wrap.Samples().first(head)), 0.5);
    EXPECT_EQ(Rms(open.Samples().first(head)), 0.0);
    // Before the end of the canvas both versions must match: wrapping only adds at the start.
    EXPECT_NEAR(Rms(wrap.Samples().subspan(kSynthRate * 9 / 100)),
                Rms(open.Samples().subspan(kSynthRate * 9 / 100)), 1e-6);

    // Echoes and mixes that land past the end come round too.
    AudioSynth click(0.001);
    click.Samples()[0] = 1;
    AudioSynth echoed(0.1, AudioSynth::Edges::Wrap);
    // The click lands at 0.095 and its echo 0.01 later, at 0.105. That is 0.005 past the end, so
    // it appears at 0.005 with half the height.
    echoed.Mix(click, 0.095);
    echoed.Echo(0.01, 0.5, 1);
    EXPECT_FLOAT_EQ(echoed.Samples()[std::llround(0.005 * kSynthRate)], 0.5f);
}

TEST(AudioSynth, LevelAimsAtTheRmsButNeverPassesThePeak) {
    AudioSynth quiet(0.5);
    quiet.AddTone({.gate = 0.5, .hz = 440, .env = {0, 0, 1, 0}, .gain = 0.1f});
    // A sine of peak 0.1 has an RMS near 0.071, so the gain is about 4.2 and the peak about 0.42,
    // well under the limit.
    quiet.Level(0.3f, 0.9f);
    EXPECT_NEAR(Rms(quiet.Samples()), 0.3, 1e-3);

    AudioSynth spike(0.5);
    // A lone spike has a tiny RMS, and reaching 0.3 would push it far over the limit. The gain
    // therefore stops at 0.9 / 0.2 = 4.5.
    spike.Samples()[100] = 0.2f;
    spike.Level(0.3f, 0.9f);
    EXPECT_FLOAT_EQ(spike.Peak(), 0.9f);

    // Silence has no RMS or peak to scale from, and must stay exactly 0 instead of turning into
    // NaN.
    AudioSynth silent(0.5);
    silent.Level(0.3f, 0.9f);
    silent.Normalize(0.9f);
    EXPECT_EQ(silent.Peak(), 0.0f);
}

TEST(AudioSynth, FadeBringsBothEdgesToRest) {
    AudioSynth s(0.2);
    // A constant level, so any difference found afterwards comes from the fade.
    for (float& v : s.Samples())
        v = 0.5f;
    s.Fade(0.01, 0.02);
    EXPECT_EQ(s.Samples().front(), 0.0f);
    EXPECT_EQ(s.Samples().back(), 0.0f);
    EXPECT_FLOAT_EQ(s.Samples()[s.FrameCount() / 2], 0.5f);
    // 5 ms in, which is still inside the opening fade.
    EXPECT_LT(s.Samples()[kSynthRate / 200], 0.5f);
}

}  // namespace
}  // namespace eng

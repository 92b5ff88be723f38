/*
 * Renders the game's synthesised sounds and judges them by measurement: level, offset, length,
 * loop seam and how far apart they are from one another. The tests share one bank, whose samples
 * are turned into doubles and reduced to figures such as RMS or a 32-number fingerprint. Rendering
 * again must give the same samples, whether as a whole bank or one sound alone.
 */
#include "platform/audio/SynthBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace eng {
namespace {

// The bank is built on the first call and kept, so the tests don't render it again. It is const,
// so no test can change what another one sees.
const AudioClipBank& Bank() {
    static const AudioClipBank bank = SynthBank::BuildAll();
    return bank;
}

// Dividing by 32768 maps -32768 to -1 and 32767 to just under 1.
std::vector<double> Samples(const AudioClip& clip) {
    std::vector<double> out;
    out.reserve(clip.Samples().size());
    for (std::int16_t s : clip.Samples())
        out.push_back(s / 32768.0);
    return out;
}

// Covers from up to but not including to. The range must not be empty, since its length is the
// divisor.
double Rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// In-place radix-2 transform, so the size must be a power of two. It first puts the input in
// bit-reversed order, then merges transforms of half the length until one of the full length is
// left. The result is not scaled, which does no harm in Fingerprint because only ratios are used
// there.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j counts with its bits reversed: leading ones are cleared from the top down, then the next
    // zero is set. For n = 8 it runs 4, 2, 6, 1, 5, 3, 7.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swaps a pair only when its lower index comes up; otherwise the second visit would undo
        // the first.
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / len);
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                // Both inputs are read before either slot is overwritten, which is what allows
                // working in place.
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// What a listener tells sounds apart by, independent of loudness and length: the loudness
// contour over 16 slices of the clip (relative to its loudest), and the share of energy in 16
// log-spaced bands from 60 Hz to 16 kHz (square-rooted, so quiet bands still count).
std::vector<double> Fingerprint(const AudioClip& clip) {
    const std::vector<double> s = Samples(clip);
    std::vector<double> print;
    constexpr int kSlices = 16, kBands = 16;
    std::vector<double> contour;
    // Multiplying before dividing makes one slice end where the next begins, so no sample is lost.
    // With 100 samples, slice 1 is 6 to 12 and slice 2 starts at 12.
    for (int i = 0; i < kSlices; ++i)
        contour.push_back(Rms(s, s.size() * i / kSlices, s.size() * (i + 1) / kSlices));
    // The divisor below, so the clip must not be silent.
    const double loudest = *std::max_element(contour.begin(), contour.end());
    for (double c : contour)
        print.push_back(c / loudest);

    constexpr std::size_t kWindow = 1024;
    std::vector<double> bands(kBands, 0.0);
    std::vector<std::complex<double>> frame(kWindow);
    // Windows overlap by half, so sound faded out at the edge of one is near the middle of the
    // next. A remainder shorter than a window is skipped, and a clip needs at least 1024 samples
    // to fill any band.
    for (std::size_t start = 0; start + kWindow <= s.size(); start += kWindow / 2) {
        for (std::size_t i = 0; i < kWindow; ++i) {
            // Fades the window to zero at both ends. Without this the abrupt cuts would spread
            // energy into bands where the sound has none.
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kWindow - 1));
            frame[i] = s[start + i] * hann;
        }
        Fft(frame);
        // Bin 0 is the constant offset, whose logarithm would be minus infinity. The bins from the
        // middle up mirror the lower ones for real input and add nothing.
        for (std::size_t k = 1; k < kWindow / 2; ++k) {
            const double hz = k * static_cast<double>(clip.SampleRate()) / kWindow;
            // Maps 60 Hz to 0 and 16 kHz to 16 on a logarithmic scale, so a band spans the same
            // ratio wherever it lies. About 980 Hz, the geometric middle, lands at 8. Bins outside
            // the range are dropped, such as bin 1 at 43 Hz.
            const double position = std::log(hz / 60.0) / std::log(16000.0 / 60.0) * kBands;
            if (position >= 0 && position < kBands)
                bands[static_cast<std::size_t>(position)] += std::norm(frame[k]);
        }
    }
    double total = 0;
    for (double b : bands)
        total += b;
    for (double b : bands)
        print.push_back(std::sqrt(b / total));
    return print;
}

// Both vectors must have the same length; fingerprints have 16 contour values and 16 bands.
double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

TEST(SynthBank, MakesEveryGameSoundInTheGameOrder) {
    // The order is part of the check, because the two lists are compared element by element.
    const std::vector<std::string> expected = {
        "MenuMusic",     "GameMusic",   "Fight",       "KO",         "Win",       "Lose",
        "ButtonClick",   "Attack1",     "Attack2",     "Attack3",    "Hit1",      "Hit2",
        "Hit3",          "HitFinal1",   "HitFinal2",   "Block",      "Surf",      "BuffMana",
        "NotEnoughMana", "SuperSayan",  "EnemyDead",   "PlayerDead", "CannonHit", "BombThrow",
        "SkillPush",     "KamePrepare", "CannonShot",  "KameShot",   "KameHit",   "BombHit",
        "BombPrepare",   "ClaimReward", "CollectCoin", "TimeIsUp"};
    const auto names = SynthBank::Names();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(Bank().Size(), expected.size());
    for (const std::string& name : expected) {
        ASSERT_TRUE(Bank().Contains(name)) << name;
        EXPECT_EQ(Bank().Find(name)->Name(), name);
        EXPECT_EQ(SynthBank::IsMusic(name), name == "MenuMusic" || name == "GameMusic") << name;
    }
}

TEST(SynthBank, EveryClipIsAudibleUnclippedAndCentred) {
    for (std::string_view name : SynthBank::Names()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = Bank().Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 44100);
        const std::vector<double> s = Samples(*clip);
        // 0.0316 is 10^(-30/20), the -30 dB limit as a linear level.
        EXPECT_GT(Rms(s, 0, s.size()), 0.0316) << "quieter than -30 dBFS";
        double peak = 0, mean = 0;
        for (double v : s) {
            peak = std::max(peak, std::abs(v));
            mean += v;
        }
        EXPECT_LT(peak, 0.95) << "no sample near full scale, so nothing was clipped";
        EXPECT_LT(std::abs(mean / static_cast<double>(s.size())), 0.005) << "DC offset";
    }
}

TEST(SynthBank, EffectsAreShortAndStartAndEndAtRest) {
    for (std::string_view name : SynthBank::Names()) {
        if (SynthBank::IsMusic(name))
            continue;
        SCOPED_TRACE(std::string(name));
        const auto clip = Bank().Find(name);
        EXPECT_GE(clip->Length(), 0.05);
        EXPECT_LE(clip->Length(), 3.0);
        // A one-shot that starts or stops off zero clicks every time it plays.
        EXPECT_LT(std::abs(clip->Samples().front()), 330);
        // 330 is about 1% of full scale in 16-bit units.
        EXPECT_LT(std::abs(clip->Samples().back()), 330);
    }
}

TEST(SynthBank, MusicLoopsWithoutASeam) {
    for (const char* name : {"MenuMusic", "GameMusic"}) {
        SCOPED_TRACE(name);
        const std::vector<double> s = Samples(*Bank().Find(name));
        const double seconds = static_cast<double>(s.size()) / 44100;
        EXPECT_GE(seconds, 8.0);
        EXPECT_LE(seconds, 20.0);

        // The step from the last sample back to the first is as ordinary as any other step.
        std::vector<double> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile: the seam may be as large as an ordinary steep step, but not among
        // the largest 1%.
        const double typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), typical);
        // And no gap of silence either side of the seam.
        const std::size_t edge = 44100 / 20;
        // The edge is 2205 samples, or 0.05 s.
        EXPECT_GT(Rms(s, s.size() - edge, s.size()), 0.02);
        EXPECT_GT(Rms(s, 0, edge), 0.02);
    }
}

TEST(SynthBank, EveryClipSoundsDifferentFromEveryOther) {
    const auto names = SynthBank::Names();
    std::vector<std::vector<double>> prints;
    for (std::string_view name : names)
        prints.push_back(Fingerprint(*Bank().Find(name)));
    // Tracks the closest of the 561 pairs instead of checking them one by one, so a failure names
    // the two sounds that most need telling apart.
    double closest = 1e9;
    std::string pair;
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            const double d = Distance(prints[a], prints[b]);
            if (d < closest) {
                closest = d;
                pair = std::string(names[a]) + " and " + std::string(names[b]);
            }
        }
    }
    // For scale: a clip against itself played 10% faster scores about 0.1, 20% faster about 0.2.
    EXPECT_GT(closest, 0.25) << pair << " are nearly the same sound (distance " << closest << ")";
}

TEST(SynthBank, RenderingIsDeterministic) {
    Random::InitState(12345);  // the game's generator must play no part
    const AudioClipBank again = SynthBank::BuildAll();
    for (std::string_view name : SynthBank::Names()) {
        const auto a = Bank().Find(name), b = again.Find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(std::ranges::equal(a->Samples(), b->Samples())) << name;
    }
    // A sound rendered alone must match the one from the full build, so it can't depend on what
    // was rendered before it.
    const auto one = SynthBank::Render("Hit2");
    EXPECT_TRUE(std::ranges::equal(one->Samples(), Bank().Find("Hit2")->Samples()));
}

TEST(SynthBank, UnknownNameIsLogged) {
    LogCapture log;
    // Differs from real names only in its digit, so a lookup that matched loosely would be caught.
    EXPECT_EQ(SynthBank::Render("Hit4"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sound named 'Hit4'"));
    EXPECT_FALSE(SynthBank::IsMusic("Hit4"));
}

}  // namespace
}  // namespace eng

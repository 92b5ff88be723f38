/*
 * Renders sounds by adding into a mono float buffer and then reshaping what is there. Tones,
 * noise, mixes and echoes go through Walk, which turns a frame of the sound into a pointer to a
 * canvas sample, or null before an Open canvas begins, so the edge rule lives in one place.
 * Filters, tremolo, drive, fades and scaling rewrite the samples in place. Order therefore
 * matters: a tone added after Normalize is not covered by its peak.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr double kRate = kSynthRate;
// Swept filters recompute their coefficient this often: smooth to the ear, and keeps exp/pow
// off the per-sample path.
constexpr int kSweepBlock = 32;
// Envelopes and vibrato move at control rate: evaluated every this many frames and interpolated
// in between, which no ear hears and which keeps divisions off the per-sample path.
constexpr int kControlBlock = 16;
constexpr double kFrameSeconds = 1.0 / kRate;

// Exponential glide between two positive values, sampled at `u` in [0, 1].
float Sweep(float from, float to, double u) {
    // A target of 0 means hold. Otherwise equal steps of u give equal ratios: 200 to 800 Hz passes
    // 400 Hz at u = 0.5.
    if (to <= 0 || to == from)
        return from;
    return static_cast<float>(from * std::pow(static_cast<double>(to) / from, u));
}

}  // namespace

float SoftClip(float x) {
    // The curve reaches exactly 1 at x = 3 (3 * 36 / 108) but climbs past 1 beyond that, so the
    // clamp is what holds the limit.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

float NoteHz(float midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0));
}

// Any starting phase folds into [0, 1), so -0.25 becomes 0.75. Next subtracts at most one turn per
// step and relies on this.
Oscillator::Oscillator(Waveform wave, double phase)
    : wave_(wave), phase_(phase - std::floor(phase)) {}

float WhiteNoise::Next() {
    return static_cast<float>(rng_.NextU32() * (2.0 / 4294967295.0) - 1.0);
}

OnePoleFilter::OnePoleFilter(Mode mode, float cutoffHz) : mode_(mode) {
    SetCutoff(cutoffHz);
}

void OnePoleFilter::SetCutoff(float hz) {
    const double fc = std::clamp(static_cast<double>(hz), 1.0, kRate * 0.49);
    // The share of the gap to the input that is closed each sample: about 0.133 for 1000 Hz at
    // 44.1 kHz. The clamped cutoff keeps it between 0 and 1, so the state never overshoots its
    // input.
    coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * fc / kRate));
}

float OnePoleFilter::Process(float x) {
    state_ += coefficient_ * (x - state_);
    // High-pass is what remains once the freshly updated low-pass state is taken from the input.
    return mode_ == Mode::LowPass ? state_ : x - state_;
}

// The sign is tested before the cast, since a negative count turned into size_t would ask for a
// huge buffer.
AudioSynth::AudioSynth(double seconds, Edges edges)
    : samples_(seconds > 0 ? static_cast<std::size_t>(std::llround(seconds * kRate)) : 0, 0.0f),
      edges_(edges) {}

float AudioSynth::Peak() const {
    float peak = 0;
    for (float s : samples_)
        peak = std::max(peak, std::abs(s));
    return peak;
}

void AudioSynth::AddTone(const Tone& tone) {
    const std::int64_t start = std::llround(tone.start * kRate);
    const std::int64_t length = std::llround(tone.env.Length(tone.gate) * kRate);
    // The pitch test also protects the division by tone.hz in the glide ratio below.
    if (length <= 0 || tone.hz <= 0)
        return;
    const double glideFrames =
        tone.toHz > 0 ? (tone.glide > 0 ? tone.glide * kRate : static_cast<double>(length)) : 0;
    // The glide is one multiplication per frame. From 440 to 880 Hz over 22050 frames the ratio is
    // 2^(1/22050), which doubles the pitch by the last step.
    const double step = glideFrames > 0
                            ? std::pow(static_cast<double>(tone.toHz) / tone.hz, 1.0 / glideFrames)
                            : 1.0;
    Oscillator osc(tone.wave, tone.phase);
    double hz = tone.hz;
    float level = 0, levelStep = 0, vibrato = 1;
    Walk(start, length, [&](std::int64_t i, float* out) {
        // Level and slope are taken afresh from the envelope at each block, so rounding in the
        // per-frame additions cannot build up over a long note.
        if (i % kControlBlock == 0) {
            const double t = i * kFrameSeconds;
            level = tone.env.Level(t, tone.gate);
            levelStep = (tone.env.Level(t + kControlBlock * kFrameSeconds, tone.gate) - level) /
                        kControlBlock;
            if (tone.vibratoDepth > 0)
                vibrato = 1.0f + tone.vibratoDepth * SineTurns(tone.vibratoHz * t);
        }
        // The oscillator advances even when out is null, so a note that starts before the canvas
        // enters it at the right phase and pitch.
        const float v = osc.Next(static_cast<float>(hz) * vibrato) * level * tone.gain;
        if (out)
            *out += v;
        level += levelStep;
        if (i < glideFrames)
            hz *= step;
    });
}

void AudioSynth::AddNoise(const Noise& noise) {
    const std::int64_t start = std::llround(noise.start * kRate);
    const std::int64_t length = std::llround(noise.env.Length(noise.gate) * kRate);
    if (length <= 0)
        return;
    WhiteNoise source(noise.seed);
    // Two low-pass stages (12 dB/octave): one alone leaves too much hiss for a sweep to be heard.
    OnePoleFilter low(OnePoleFilter::Mode::LowPass, noise.lowPass);
    OnePoleFilter low2(OnePoleFilter::Mode::LowPass, noise.lowPass);
    OnePoleFilter high(OnePoleFilter::Mode::HighPass, noise.highPass);
    // Gives the hold path a value before its first redraw. The draw is made in both modes, so
    // plain noise starts from the seed's second value, and moving it would change the sound of
    // every seed.
    float held = source.Next();
    double holdPhase = 0;
    float level = 0, levelStep = 0;
    Walk(start, length, [&](std::int64_t i, float* out) {
        if (i % kControlBlock == 0) {
            const double t = i * kFrameSeconds;
            level = noise.env.Level(t, noise.gate);
            levelStep = (noise.env.Level(t + kControlBlock * kFrameSeconds, noise.gate) - level) /
                        kControlBlock;
        }
        if (i % kSweepBlock == 0) {
            const double u = static_cast<double>(i) / length;
            if (noise.lowPass > 0) {
                low.SetCutoff(Sweep(noise.lowPass, noise.lowPassTo, u));
                low2.SetCutoff(Sweep(noise.lowPass, noise.lowPassTo, u));
            }
            if (noise.highPass > 0)
                high.SetCutoff(Sweep(noise.highPass, noise.highPassTo, u));
        }
        float x;
        if (noise.holdHz > 0) {
            // Counts hold periods: at 441 Hz each frame adds 0.01, so a new value is drawn about
            // every 100 frames. Keeping the remainder holds the average rate when the period is
            // not a whole number of frames.
            holdPhase += noise.holdHz / kRate;
            if (holdPhase >= 1.0) {
                holdPhase -= 1.0;
                held = source.Next();
            }
            x = held;
        } else {
            x = source.Next();
        }
        if (noise.lowPass > 0)
            x = low2.Process(low.Process(x));
        if (noise.highPass > 0)
            x = high.Process(x);
        // Noise source and filters have already run for a dropped frame, so cutting off the start
        // does not alter the rest.
        if (out)
            *out += x * level * noise.gain;
        level += levelStep;
    });
}

void AudioSynth::Mix(const AudioSynth& other, double at, float gain) {
    // Only the other canvas's samples are used, not its edge mode. On a Wrap canvas a longer
    // source folds round and overlaps itself.
    Walk(std::llround(at * kRate), static_cast<std::int64_t>(other.samples_.size()),
         [&](std::int64_t i, float* out) {
             if (out)
                 *out += other.samples_[static_cast<std::size_t>(i)] * gain;
         });
}

void AudioSynth::Filter(OnePoleFilter::Mode mode, float hz, float toHz) {
    const std::size_t n = samples_.size();
    if (n == 0 || hz <= 0)
        return;
    OnePoleFilter filter(mode, hz);
    if (edges_ == Edges::Wrap) {
        // Run over the tail first so sample 0 sees the state the end leaves behind.
        filter.SetCutoff(toHz > 0 ? toHz : hz);
        // At most one second of tail is run, at the cutoff the sweep ends on. The output is
        // discarded: only the filter state is wanted.
        const std::size_t warm = std::min<std::size_t>(n, kSynthRate);
        for (std::size_t i = n - warm; i < n; ++i)
            filter.Process(samples_[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Changing the cutoff leaves the filter state alone, so the warm-up survives the jump back
        // to the starting cutoff.
        if (i % kSweepBlock == 0)
            filter.SetCutoff(Sweep(hz, toHz, static_cast<double>(i) / n));
        samples_[i] = filter.Process(samples_[i]);
    }
}

void AudioSynth::LowPass(float hz, float toHz) {
    Filter(OnePoleFilter::Mode::LowPass, hz, toHz);
}

void AudioSynth::HighPass(float hz, float toHz) {
    Filter(OnePoleFilter::Mode::HighPass, hz, toHz);
}

void AudioSynth::Echo(double delay, float feedback, int repeats) {
    const std::int64_t offset = std::llround(delay * kRate);
    if (offset <= 0 || repeats <= 0)
        return;
    // Each repeat reads this copy; reading samples_ would feed earlier repeats into later ones.
    // With feedback 0.5 the repeats get gains 0.5, 0.25, 0.125 and so on.
    const std::vector<float> dry = samples_;
    float gain = 1;
    for (int k = 1; k <= repeats; ++k) {
        gain *= feedback;
        Walk(k * offset, static_cast<std::int64_t>(dry.size()), [&](std::int64_t i, float* out) {
            if (out)
                *out += dry[static_cast<std::size_t>(i)] * gain;
        });
    }
}

void AudioSynth::Tremolo(float hz, float depth) {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // Moves the sine from [-1, 1] to [0, 1], so the gain swings between 1 - depth and 1 and
        // starts halfway between them.
        const double wobble = 0.5 * (1.0 + SineTurns(hz * (i * kFrameSeconds)));
        samples_[i] *= static_cast<float>(1.0 - depth * wobble);
    }
}

void AudioSynth::Drive(float amount) {
    for (float& s : samples_)
        s = SoftClip(s * amount);
}

void AudioSynth::Fade(double in, double out) {
    const std::size_t n = samples_.size();
    const auto inFrames =
        std::min<std::size_t>(n, static_cast<std::size_t>(std::max(0.0, in) * kRate));
    const auto outFrames =
        std::min<std::size_t>(n, static_cast<std::size_t>(std::max(0.0, out) * kRate));
    // The first sample is multiplied by 0; four frames give 0, 0.25, 0.5, 0.75. A length of 0
    // skips the loop, and so the division.
    for (std::size_t i = 0; i < inFrames; ++i)
        samples_[i] *= static_cast<float>(i) / inFrames;
    // Counts back from the end, so the last sample is 0. Where the two fades overlap, both gains
    // apply.
    for (std::size_t j = 0; j < outFrames; ++j)
        samples_[n - 1 - j] *= static_cast<float>(j) / outFrames;
}

void AudioSynth::Normalize(float peak) {
    const float current = Peak();
    if (current <= 0)
        return;
    const float scale = peak / current;
    for (float& s : samples_)
        s *= scale;
}

float AudioSynth::Rms() const {
    if (samples_.empty())
        return 0;
    double sum = 0;
    for (float s : samples_)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

void AudioSynth::Level(float rms, float peak) {
    const float current = Rms(), top = Peak();
    if (current <= 0 || top <= 0)
        return;
    // The smaller scale wins. With RMS 0.1 aimed at 0.2 and a top of 0.8 limited to 0.9, the
    // choice is 2 or 1.125, so the RMS stops at 0.1125.
    const float scale = std::min(rms / current, peak / top);
    for (float& s : samples_)
        s *= scale;
}

std::shared_ptr<const AudioClip> AudioSynth::ToClip(std::string name) const {
    return AudioClip::FromFloat(std::move(name), 1, kSynthRate, samples_);
}

}  // namespace eng

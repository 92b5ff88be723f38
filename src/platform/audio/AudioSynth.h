// The synthesiser: deterministic building blocks (oscillators, seeded noise, envelopes, glides,
// one-pole filters) and the mono 44.1 kHz canvas that sounds are drawn into and turned into clips.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/random/Random.h"

namespace eng {

inline constexpr int kSynthRate = AudioClip::kSampleRate;

// sin(2π·turns) from our own polynomial (error below 1e-7): the synth's samples then depend on
// no library's sine, and it is cheaper than std::sin at audio rate.
inline float SineTurns(double turns) {
    // Fold into a quarter wave around zero, where the odd Taylor series to x^11 is within 6e-8.
    double t = turns - std::floor(turns + 0.5);
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    const double x = t * 2.0 * std::numbers::pi;
    const double x2 = x * x;
    const double r =
        x * (1.0 + x2 * (-1.0 / 6 +
                         x2 * (1.0 / 120 +
                               x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
    return static_cast<float>(r);
}

// A smooth saturator: close to x for small x, reaching ±1 at |x| = 3 and staying there.
float SoftClip(float x);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz; fractions bend it).
float NoteHz(float midiNote);

enum class Waveform { Sine, Square, Saw, Triangle };

// A phase-accumulating oscillator. Square and saw smooth their jumps (polyBLEP), so high notes
// do not alias into a whine; every waveform starts at its rising zero crossing for phase 0.
class Oscillator {
public:
    explicit Oscillator(Waveform wave, double phase = 0);
    // The sample at the current phase, roughly in [-1, 1], then one step at `hz` (0..half rate).
    float Next(float hz) {
        const double dt = std::clamp(hz * (1.0 / kSynthRate), 0.0, 0.4999);
        const double p = phase_;
        double v = 0;
        switch (wave_) {
            case Waveform::Sine:
                v = SineTurns(p);
                break;
            case Waveform::Saw: {
                const double q = Wrap(p + 0.5);  // rising zero crossing at phase 0
                v = 2.0 * q - 1.0 - PolyBlep(q, dt);
                break;
            }
            case Waveform::Square:
                v = (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(Wrap(p + 0.5), dt);
                break;
            case Waveform::Triangle:
                v = 1.0 - 4.0 * std::abs(Wrap(p + 0.25) - 0.5);
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.0)
            phase_ -= 1.0;
        return static_cast<float>(v);
    }

private:
    static double Wrap(double x) { return x - std::floor(x); }
    // The polynomial residual that rounds off a unit jump at phase 0 of a naive waveform.
    static double PolyBlep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0;
    }

    Waveform wave_;
    double phase_;  // turns, in [0, 1)
};

// Uniform white noise in [-1, 1] from its own seeded stream: the same seed gives the same noise
// on every run, whatever the game's random generator is doing.
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint64_t seed) : rng_(seed) {}
    float Next();

private:
    RandomGenerator rng_;
};

// Attack/decay/sustain/release in seconds; the gate is how long the note is held. The attack is
// a straight ramp; decay and release are curved (quadratic), which reads as a natural fade.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;  // level 0..1 held while the gate is open
    float release = 0.1f;

    // Level at `t` seconds after note-on; 0 before it and from gate + release on. A gate shorter
    // than attack + decay releases from wherever the envelope had got to.
    float Level(double t, double gate) const {
        if (t < 0)
            return 0;
        if (t < gate)
            return static_cast<float>(Held(t));
        const double u = t - gate;
        if (u >= release)
            return 0;
        const double left = 1.0 - u / release;
        return static_cast<float>(Held(gate) * left * left);
    }
    double Length(double gate) const { return gate + release; }

private:
    double Held(double t) const {
        if (t < attack)
            return t / attack;
        const double u = t - attack;
        if (u < decay) {
            const double left = 1.0 - u / decay;
            return sustain + (1.0 - sustain) * left * left;
        }
        return sustain;
    }
};

// A 6 dB/octave filter: gentle enough to shape noise and tame square waves without ringing.
class OnePoleFilter {
public:
    enum class Mode { LowPass, HighPass };

    OnePoleFilter(Mode mode, float cutoffHz);
    // Clamped to 1 Hz .. just under half the rate.
    void SetCutoff(float hz);
    float Process(float x);

private:
    Mode mode_;
    float coefficient_ = 1;
    float state_ = 0;
};

// A mono float canvas, full scale ±1. An Open canvas drops what falls past its end; a Wrap canvas
// continues it at the start, so a loop rendered into one flows from its last sample into its first.
class AudioSynth {
public:
    enum class Edges { Open, Wrap };

    struct Tone {
        Waveform wave = Waveform::Sine;
        double start = 0;   // seconds into the canvas
        double gate = 0.1;  // seconds held; the release rings on after it
        float hz = 440;
        float toHz = 0;    // glides exponentially to this; 0 holds `hz`
        double glide = 0;  // seconds the glide takes; 0 spreads it over the whole note
        Adsr env{};
        float gain = 1;
        float vibratoHz = 0;
        float vibratoDepth = 0;  // fraction of the pitch: 0.03 is about half a semitone
        double phase = 0;        // starting phase in turns
    };

    struct Noise {
        double start = 0;
        double gate = 0.1;
        Adsr env{};
        float gain = 1;
        std::uint64_t seed = 1;
        float holdHz = 0;  // > 0 draws a new value only this often: a grainy rumble, not a hiss
        // Cutoffs in Hz gliding exponentially to their `To` over the note; 0 leaves a filter out,
        // a `To` of 0 holds the start. The low-pass has two stages (12 dB/octave).
        float lowPass = 0;
        float lowPassTo = 0;
        float highPass = 0;
        float highPassTo = 0;
    };

    // Silence of `seconds` (rounded to whole frames; negative reads as 0).
    explicit AudioSynth(double seconds, Edges edges = Edges::Open);

    std::size_t FrameCount() const { return samples_.size(); }
    double Length() const { return static_cast<double>(samples_.size()) / kSynthRate; }
    std::span<float> Samples() { return samples_; }
    std::span<const float> Samples() const { return samples_; }
    float Peak() const;

    // Adds (mixes) a note or a burst of noise; parts outside an Open canvas are dropped.
    void AddTone(const Tone& tone);
    void AddNoise(const Noise& noise);
    // Adds `other` starting `at` seconds, scaled by `gain`.
    void Mix(const AudioSynth& other, double at = 0, float gain = 1);

    // Whole-canvas filters; the cutoff glides from `hz` to `toHz` (0 holds `hz`) across the
    // canvas. On a Wrap canvas the filter starts warmed on the tail, so the seam stays smooth.
    void LowPass(float hz, float toHz = 0);
    void HighPass(float hz, float toHz = 0);
    // `repeats` copies, each `delay` seconds later and `feedback` times quieter than the last.
    void Echo(double delay, float feedback, int repeats = 4);
    // Amplitude wobble: depth 0 leaves it, 1 dips to silence once per cycle.
    void Tremolo(float hz, float depth);
    // SoftClip(x · amount): grit for impacts and roars.
    void Drive(float amount);
    // Linear ramps over the first `in` and last `out` seconds, so one-shots start and end at rest.
    void Fade(double in, double out);
    // Scales the canvas so its loudest sample is `peak`; a silent canvas is left alone.
    void Normalize(float peak);
    // Scales the canvas towards an RMS of `rms` without letting any sample pass `peak`, so
    // sounds of different shapes come out about as loud. A silent canvas is left alone.
    void Level(float rms, float peak);
    float Rms() const;

    // A mono clip at kSynthRate; null (logged) only for an empty canvas.
    std::shared_ptr<const AudioClip> ToClip(std::string name) const;

private:
    // Calls visit(i, sample) for i in [0, count) with the sample that frame start + i lands on:
    // wrapped round on a Wrap canvas; null before the start of an Open one, and the walk stops
    // at its end.
    template <class Visit>
    void Walk(std::int64_t start, std::int64_t count, Visit&& visit) {
        const auto n = static_cast<std::int64_t>(samples_.size());
        if (n == 0)
            return;
        std::int64_t pos = start;
        if (edges_ == Edges::Wrap) {
            pos %= n;
            if (pos < 0)
                pos += n;
        }
        for (std::int64_t i = 0; i < count; ++i, ++pos) {
            if (edges_ == Edges::Wrap) {
                if (pos == n)
                    pos = 0;
            } else if (pos >= n) {
                return;
            }
            visit(i, pos >= 0 ? &samples_[static_cast<std::size_t>(pos)] : nullptr);
        }
    }
    void Filter(OnePoleFilter::Mode mode, float hz, float toHz);

    std::vector<float> samples_;
    Edges edges_;
};

}  // namespace eng

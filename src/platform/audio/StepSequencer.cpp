/*
 * Places notes and drum hits, written as rows of text tokens, on a grid of steps and turns them
 * into audio. The constructor fixes the grid, AddTrack and AddDrums hand out the indices that Line
 * needs, and Line adds events to one track. Render reads those events without changing them: each
 * track is drawn on its own canvas, given its filter and echo there, and then mixed into the
 * result. Times come from one fractional frames-per-step value, so step starts and pattern length
 * agree.
 */
#include "platform/audio/StepSequencer.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace eng {
namespace {

// The returned views point into `text`, so they hold only while its characters do.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // isspace needs a value in the unsigned char range; a negative char would be undefined
        // behaviour.
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t begin = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > begin)
            out.push_back(text.substr(begin, i - begin));
    }
    return out;
}

// Layers one hit from `at` seconds. Every envelope here has zero sustain, so a hit dies on its
// own; `seed` matters only to the noise of the snare and hat.
void RenderDrum(AudioSynth& out, Drum drum, double at, float gain, std::uint64_t seed) {
    switch (drum) {
        case Drum::Kick:
            out.AddTone({.wave = Waveform::Sine,
                         .start = at,
                         .gate = 0.3,
                         .hz = 150,
                         .toHz = 45,
                         .glide = 0.08,
                         .env = {0.001f, 0.3f, 0.0f, 0.01f},
                         .gain = gain});
            out.AddTone({.wave = Waveform::Triangle,
                         .start = at,
                         .gate = 0.02,
                         .hz = 1000,
                         .toHz = 150,
                         .glide = 0.015,
                         .env = {0.0005f, 0.02f, 0.0f, 0.005f},
                         .gain = gain * 0.25f});
            break;
        case Drum::Snare:
            out.AddNoise({.start = at,
                          .gate = 0.17,
                          .env = {0.001f, 0.17f, 0.0f, 0.02f},
                          .gain = gain * 0.7f,
                          .seed = seed,
                          .lowPass = 9000,
                          .highPass = 1500});
            out.AddTone({.wave = Waveform::Triangle,
                         .start = at,
                         .gate = 0.09,
                         .hz = 210,
                         .toHz = 170,
                         .env = {0.001f, 0.09f, 0.0f, 0.01f},
                         .gain = gain * 0.5f});
            break;
        case Drum::Hat:
            out.AddNoise({.start = at,
                          .gate = 0.045,
                          .env = {0.0005f, 0.045f, 0.0f, 0.005f},
                          .gain = gain * 0.45f,
                          .seed = seed,
                          .highPass = 7000});
            break;
    }
}

}  // namespace

StepSequencer::StepSequencer(float bpm, int stepsPerBeat, int steps) {
    // Written as !(bpm > 0) so that NaN is caught as well.
    if (!(bpm > 0) || stepsPerBeat <= 0 || steps <= 0) {
        Log::Error("StepSequencer: {} BPM, {} steps per beat, {} steps; using 120, 4, 16", bpm,
                   stepsPerBeat, steps);
        bpm = 120;
        stepsPerBeat = 4;
        steps = 16;
    }
    // Kept fractional, since a rounding error here would add up over the pattern. At 120 BPM and 4
    // steps per beat a step is 60 / 480 = 0.125 s of frames.
    framesPerStep_ = kSynthRate * 60.0 / (static_cast<double>(bpm) * stepsPerBeat);
    steps_ = steps;
}

int StepSequencer::AddTrack(const Instrument& instrument) {
    tracks_.push_back({instrument, std::nullopt, 0.0f, {}});
    return static_cast<int>(tracks_.size()) - 1;
}

int StepSequencer::AddDrums(Drum drum, float gain) {
    // The default Instrument has no low-pass and no echo, so Render skips both for drum tracks.
    tracks_.push_back({Instrument{}, drum, gain, {}});
    return static_cast<int>(tracks_.size()) - 1;
}

std::optional<int> StepSequencer::ParseNote(std::string_view token) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2 || token.size() > 3 || token[0] < 'A' || token[0] > 'G')
        return std::nullopt;
    int note = kSemitone[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#' || token[i] == 'b') {
        note += token[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one octave digit may be left. "C#" stops at the length test, before token[2] would
    // be read.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '9')
        return std::nullopt;
    // Octave 0 starts at 12, hence the + 1. "F#3" gives 5 + 1 + 12 × 4 = 54, and "Cb4" gives -1 +
    // 60 = 59, the same key as B3.
    return note + 12 * (token[i] - '0' + 1);
}

bool StepSequencer::Line(int track, int firstStep, std::string_view text, int stepsPerToken) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) {
        Log::Error("StepSequencer: no track {}", track);
        return false;
    }
    if (stepsPerToken <= 0 || firstStep < 0) {
        Log::Error("StepSequencer: line at step {} with {} steps per token", firstStep,
                   stepsPerToken);
        return false;
    }
    Track& t = tracks_[static_cast<std::size_t>(track)];
    const std::vector<std::string_view> tokens = Tokens(text);
    const int end = firstStep + static_cast<int>(tokens.size()) * stepsPerToken;
    if (end > steps_) {
        Log::Error("StepSequencer: line '{}' ends at step {}, past the pattern's {}", text, end,
                   steps_);
        return false;
    }
    // Events gather here first, so a bad token halfway leaves the track untouched.
    std::vector<Event> events;
    bool holding = false;  // whether "-" extends the last event of `events`
    int step = firstStep;
    for (std::string_view token : tokens) {
        // With nothing held, at the start of a line or after a rest, "-" is a rest: a hold does
        // not reach back into an earlier Line call.
        if (token == "-") {
            if (holding)
                events.back().length += stepsPerToken;
        } else if (token == ".") {
            holding = false;
        } else if (t.drum && (token == "x" || token == "X")) {
            events.push_back({step, 0, stepsPerToken, token == "X" ? 1.0f : 0.7f});
            holding = false;
        } else if (auto note = t.drum ? std::nullopt : ParseNote(token)) {
            events.push_back({step, *note, stepsPerToken, 1.0f});
            holding = true;
        } else {
            Log::Error("StepSequencer: bad token '{}' in line '{}'", token, text);
            return false;
        }
        step += stepsPerToken;
    }
    // Appended, not replaced: a second line over the same steps sounds together with the first.
    t.events.insert(t.events.end(), events.begin(), events.end());
    return true;
}

std::size_t StepSequencer::FrameCount() const {
    return static_cast<std::size_t>(std::llround(steps_ * framesPerStep_));
}

// Rounds each step from its exact position, so the error stays within half a frame however long
// the pattern is.
double StepSequencer::StepStart(int step) const {
    return static_cast<double>(std::llround(step * framesPerStep_)) / kSynthRate;
}

AudioSynth StepSequencer::Render() const {
    const double length = static_cast<double>(FrameCount()) / kSynthRate;
    AudioSynth mix(length, AudioSynth::Edges::Wrap);
    for (std::size_t ti = 0; ti < tracks_.size(); ++ti) {
        const Track& track = tracks_[ti];
        const Instrument& inst = track.instrument;
        AudioSynth part(length, AudioSynth::Edges::Wrap);
        for (const Event& e : track.events) {
            const double at = StepStart(e.step);
            if (track.drum) {
                // Each hit gets its own noise, the same on every render.
                const std::uint64_t seed = (ti + 1) * 1000003u + static_cast<std::uint64_t>(e.step);
                RenderDrum(part, *track.drum, at, track.drumGain * e.velocity, seed);
                continue;
            }
            // Two steps of 0.125 s at legato 0.9 give a gate of 0.225 s; the release follows the
            // gate.
            AudioSynth::Tone tone{.wave = inst.wave,
                                  .start = at,
                                  .gate = e.length * StepSeconds() * inst.legato,
                                  .hz = NoteHz(static_cast<float>(e.note)),
                                  .env = inst.env,
                                  .gain = inst.gain * e.velocity,
                                  .vibratoHz = inst.vibratoHz,
                                  .vibratoDepth = inst.vibratoDepth};
            part.AddTone(tone);
            if (inst.detune > 0) {
                tone.hz *= 1.0f + inst.detune;
                tone.phase = 0.37;  // off the first voice's phase so the pair does not cancel
                part.AddTone(tone);
            }
        }
        // The filter runs before the echo, so the repeats carry the filtered sound. Counting the
        // echo in steps keeps it in time at any tempo.
        if (inst.lowPass > 0)
            part.LowPass(inst.lowPass);
        if (inst.echoSteps > 0)
            part.Echo(inst.echoSteps * StepSeconds(), inst.echoFeedback, 3);
        mix.Mix(part);
    }
    return mix;
}

}  // namespace eng

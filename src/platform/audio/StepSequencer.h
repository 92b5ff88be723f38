// A tiny step sequencer for the game's music: tracks of notes and drum hits on a grid of steps,
// rendered into a wrapping canvas so the pattern loops with no seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSynth.h"

namespace eng {

// How a melodic track sounds.
struct Instrument {
    Waveform wave = Waveform::Square;
    Adsr env{0.005f, 0.12f, 0.5f, 0.1f};
    float gain = 0.25f;
    float detune = 0;   // > 0 doubles every note this fraction sharper (0.004 ≈ 7 cents): width
    float lowPass = 0;  // Hz, over the whole track; 0 leaves it open
    float vibratoHz = 0;
    float vibratoDepth = 0;
    int echoSteps = 0;  // > 0 echoes the track this many steps later
    float echoFeedback = 0.35f;
    float legato = 0.9f;  // the part of its steps a note is held before its release
};

enum class Drum { Kick, Snare, Hat };

class StepSequencer {
public:
    // `steps` steps of 1/stepsPerBeat beat each at `bpm`. A non-positive argument is logged and
    // the pattern falls back to 120 BPM, 4 steps per beat, 16 steps.
    StepSequencer(float bpm, int stepsPerBeat, int steps);

    // Track indices count up from 0 in the order tracks are added.
    int AddTrack(const Instrument& instrument);
    int AddDrums(Drum drum, float gain);

    // Writes whitespace-separated tokens from `firstStep`, each lasting `stepsPerToken` steps.
    // Melodic tracks: a note ("C4", "F#3", "Bb2"), "-" holds the previous note on, "." rests.
    // Drum tracks: "x" hits, "X" hits harder, "." or "-" rests. False (logged, nothing written)
    // for an unknown track, a bad token, or a line that would run past the last step.
    bool Line(int track, int firstStep, std::string_view tokens, int stepsPerToken = 1);

    int Steps() const { return steps_; }
    double StepSeconds() const { return framesPerStep_ / kSynthRate; }
    // The whole pattern; steps start on the nearest frame to their exact time.
    std::size_t FrameCount() const;

    // The pattern as one loop: whatever rings past the end comes round to the start.
    AudioSynth Render() const;

    // MIDI number of a note name, C4 = 60 (octaves 0..9, '#' or 'b'); nullopt otherwise.
    static std::optional<int> ParseNote(std::string_view token);

private:
    struct Event {
        int step;
        int note;    // MIDI number; unused on drum tracks
        int length;  // steps
        float velocity;
    };
    struct Track {
        Instrument instrument;
        std::optional<Drum> drum;
        float drumGain = 0;
        std::vector<Event> events;
    };

    double StepStart(int step) const;

    double framesPerStep_;
    int steps_;
    std::vector<Track> tracks_;
};

}  // namespace eng

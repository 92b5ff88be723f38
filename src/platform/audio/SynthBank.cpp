/*
 * Makes the game's sounds from code, one recipe function per sound. An effect recipe draws tones
 * and noise on a canvas, may filter, distort or echo it, and ends in Effect, which sets the
 * loudness and makes the clip. The two music recipes write their parts into a StepSequencer and
 * normalize the rendered loop instead. A table pairs each name with its recipe, and Names, Render
 * and BuildAll all work from that table. Nothing is cached, so each Render call synthesizes the
 * sound again. Within a recipe the order of calls matters, because a whole-canvas step changes
 * only what has been drawn before it.
 */
#include "platform/audio/SynthBank.h"

#include <array>
#include <string>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/StepSequencer.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

using Tone = AudioSynth::Tone;
using Noise = AudioSynth::Noise;
using W = Waveform;

// Effects are levelled to one loudness, peaking at most a little under full scale; music sits
// lower so effects cut through it.
constexpr float kEffectRms = 0.16f;  // about -16 dBFS
// About -1 dBFS.
constexpr float kEffectPeak = 0.89f;
// About -3 dBFS.
constexpr float kMusicPeak = 0.7f;

// Up in `attack`, down to nothing over `decay`: strikes, plucks, bursts.
Adsr Perc(float decay, float attack = 0.001f) {
    // With zero sustain the sound is already silent when attack and decay are over, so the 5 ms
    // release has nothing left to fade.
    return {attack, decay, 0.0f, 0.005f};
}

// A struck tone: optional glide from hz to toHz over `glide` seconds (0: the whole decay).
void Ping(AudioSynth& s, W wave, double at, float hz, float decay, float gain, float toHz = 0,
          double glide = 0) {
    // The gate covers exactly attack plus decay, so the strike is not cut short: a decay of 0.05 s
    // gives a gate of 0.051 s.
    const Adsr env = Perc(decay);
    s.AddTone({.wave = wave,
               .start = at,
               .gate = env.attack + env.decay,
               .hz = hz,
               .toHz = toHz,
               .glide = glide,
               .env = env,
               .gain = gain});
}

// A struck burst of noise through optional (gliding) filters.
void Burst(AudioSynth& s, double at, float decay, float gain, std::uint64_t seed, float lowPass = 0,
           float lowPassTo = 0, float highPass = 0, float highPassTo = 0, float holdHz = 0,
           float attack = 0.001f) {
    // Callers pass the filters by position: low-pass, its target, high-pass, its target, then
    // holdHz and attack. A 0 skips a slot, so "0, 0, 4000" after the seed means no low-pass and a
    // high-pass at 4000 Hz. The seed is the caller's, and bursts with different seeds get
    // different noise.
    const Adsr env = Perc(decay, attack);
    s.AddNoise({.start = at,
                .gate = env.attack + env.decay,
                .env = env,
                .gain = gain,
                .seed = seed,
                .holdHz = holdHz,
                .lowPass = lowPass,
                .lowPassTo = lowPassTo,
                .highPass = highPass,
                .highPassTo = highPassTo});
}

// The last step of every effect recipe. It alters `s` in place, so anything drawn or filtered
// afterwards would miss the clip. Recipes that should sit further back pass a lower `rms`.
std::shared_ptr<const AudioClip> Effect(AudioSynth& s, std::string_view name,
                                        float rms = kEffectRms) {
    s.HighPass(20);  // no DC: some glides and rumbles lean to one side
    // Takes the edge off the ends, since a sound still ringing where the canvas stops would click.
    s.Fade(0.002, 0.015);
    // Levelling comes last because the filter and the fades both change how loud the result is.
    s.Level(rms, kEffectPeak);
    return s.ToClip(std::string(name));
}

// ---- music ----------------------------------------------------------------------------------

std::shared_ptr<const AudioClip> MenuMusic(std::string_view name) {
    // Eight bars of C major at 120 BPM: C Am F G C Am Dm G, the last bar leading back to the top.
    StepSequencer seq(120, 4, 128);
    // 128 steps are 8 bars of 16. At 120 BPM a step lasts 0.125 s, so the loop runs 16 s.
    const int bass = seq.AddTrack(
        {.wave = W::Triangle, .env = {0.005f, 0.2f, 0.6f, 0.12f}, .gain = 0.5f, .lowPass = 1200});
    // The echo of 3 steps, 0.375 s, falls between the arpeggio's own notes, which start every 2
    // steps.
    const int arp = seq.AddTrack({.wave = W::Square,
                                  .env = {0.003f, 0.15f, 0.15f, 0.1f},
                                  .gain = 0.11f,
                                  .lowPass = 2500,
                                  .echoSteps = 3,
                                  .echoFeedback = 0.3f});
    // Six steps put the melody's echo 0.75 s behind it, twice as far as the arpeggio's.
    const int melody = seq.AddTrack({.wave = W::Triangle,
                                     .env = {0.02f, 0.2f, 0.7f, 0.25f},
                                     .gain = 0.33f,
                                     .vibratoHz = 5,
                                     .vibratoDepth = 0.004f,
                                     .echoSteps = 6,
                                     .echoFeedback = 0.25f});
    // Each pad note lasts a 2 s bar and is let go after 1.8 s, so its 0.6 s release runs about 0.4
    // s into the next bar, under the slow attack of the next chord. From the last bar that tail
    // wraps round to the first.
    const Instrument pad{.wave = W::Saw,
                         .env = {0.4f, 0.5f, 0.8f, 0.6f},
                         .gain = 0.045f,
                         .detune = 0.005f,
                         .lowPass = 900};
    const int padLow = seq.AddTrack(pad);
    const int padHigh = seq.AddTrack(pad);
    // Drum gains are multiplied by the hit's velocity: a kick written "x" plays at 0.45 × 0.7 =
    // 0.315, one written "X" at 0.45.
    const int kick = seq.AddDrums(Drum::Kick, 0.45f);
    const int snare = seq.AddDrums(Drum::Snare, 0.16f);
    const int hat = seq.AddDrums(Drum::Hat, 0.22f);

    // Each bar string holds 8 tokens of 2 steps, which fills the 16 steps of a bar. A longer
    // string would spill into the next bar, and in the last bar Line would refuse it.
    const std::array<const char*, 8> bassBars = {
        "C3 - - - G2 - C3 -", "A2 - - - E2 - A2 -", "F2 - - - C3 - F2 -", "G2 - - - D3 - G2 -",
        "C3 - - - G2 - C3 -", "A2 - - - E2 - A2 -", "D3 - - - A2 - D3 -", "G2 - - - D3 - G2 -"};
    const std::array<const char*, 8> arpBars = {
        "C4 G4 E5 G4 C5 G4 E5 G4", "A3 E4 C5 E4 A4 E4 C5 E4", "F3 C4 A4 C4 F4 C4 A4 C4",
        "G3 D4 B4 D4 G4 D4 B4 D4", "C4 G4 E5 G4 C5 G4 E5 G4", "A3 E4 C5 E4 A4 E4 C5 E4",
        "D4 A4 F5 A4 D5 A4 F5 A4", "G3 D4 B4 D4 G4 D4 B4 D4"};
    // The last bar ends in two rests, so the tune leaves one beat free before the loop starts
    // over.
    const std::array<const char*, 8> melodyBars = {
        "E5 - G5 - C6 - - -",  "B5 - A5 - E5 - - -", "F5 - A5 - C6 - A5 -", "G5 - - - D5 - - -",
        "E5 - G5 - C6 - E6 -", "D6 - C6 - A5 - - -", "F5 - A5 - D6 - C6 -", "B5 - - - G5 - . ."};
    // The three arrays share the bar index, so a change to the chords has to be made in all of
    // them and in the pad lines below.
    for (int bar = 0; bar < 8; ++bar) {
        const int at = bar * 16;
        seq.Line(bass, at, bassBars[bar], 2);
        seq.Line(arp, at, arpBars[bar], 2);
        seq.Line(melody, at, melodyBars[bar], 2);
        // Drum lines use one step per token, so 16 tokens make a bar: kick on steps 0 and 8, snare
        // on 4 and 12, hat on the off-beats with one extra hit on step 15 to lead into the next
        // bar.
        seq.Line(kick, at, "X . . . . . . . x . . . . . . .");
        seq.Line(snare, at, ". . . . x . . . . . . . x . . .");
        seq.Line(hat, at, ". . x . . . x . . . x . . . x x");
    }
    // One token per bar. The two pad tracks supply two chord tones over the bass: E4 and G4 over C
    // in the first bar, E4 and A4 over A in the second.
    seq.Line(padLow, 0, "E4 E4 F4 D4 E4 E4 D4 D4", 16);
    seq.Line(padHigh, 0, "G4 A4 A4 G4 G4 A4 F4 G4", 16);

    // Music does not go through Effect, whose fades would be heard as a dip each time the loop
    // comes round. Normalize follows the filter because filtering can move the peak.
    AudioSynth mix = seq.Render();
    mix.HighPass(20);
    mix.Normalize(kMusicPeak);
    return mix.ToClip(std::string(name));
}

std::shared_ptr<const AudioClip> GameMusic(std::string_view name) {
    // Eight driving bars of A minor at 150 BPM: Am Am F G Am Am F E, the E pulling back to Am.
    StepSequencer seq(150, 4, 128);
    // At 150 BPM a step lasts 0.1 s and the loop 12.8 s. A bass note of 2 steps is held for 0.2 ×
    // 0.7 = 0.14 s, and its 0.05 s release ends just before the next note, which keeps the line
    // choppy.
    const int bass = seq.AddTrack({.wave = W::Saw,
                                   .env = {0.002f, 0.1f, 0.5f, 0.05f},
                                   .gain = 0.3f,
                                   .detune = 0.003f,
                                   .lowPass = 1000,
                                   .legato = 0.7f});
    const int lead = seq.AddTrack({.wave = W::Square,
                                   .env = {0.005f, 0.1f, 0.6f, 0.08f},
                                   .gain = 0.15f,
                                   .lowPass = 3500,
                                   .vibratoHz = 6,
                                   .vibratoDepth = 0.003f,
                                   .echoSteps = 3,
                                   .echoFeedback = 0.25f});
    // Half legato makes each 0.2 s stab sound for 0.1 s before its release. Both stab tracks share
    // this instrument, so the two chord tones blend as one.
    const Instrument stab{.wave = W::Saw,
                          .env = {0.002f, 0.08f, 0.3f, 0.06f},
                          .gain = 0.08f,
                          .detune = 0.006f,
                          .lowPass = 2200,
                          .legato = 0.5f};
    const int stabLow = seq.AddTrack(stab);
    const int stabHigh = seq.AddTrack(stab);
    const int kick = seq.AddDrums(Drum::Kick, 0.6f);
    const int snare = seq.AddDrums(Drum::Snare, 0.45f);
    const int hat = seq.AddDrums(Drum::Hat, 0.3f);

    // Roots carry no octave because the bass adds "2" or "3" to them; the chord tones are complete
    // note names. All four arrays are read with the same bar index. G#3 in the last bar is the
    // major third of E, which pulls back to A minor.
    const std::array<const char*, 8> roots = {"A", "A", "F", "G", "A", "A", "F", "E"};
    const std::array<const char*, 8> lowTones = {"C4", "C4", "C4", "D4", "C4", "C4", "C4", "G#3"};
    const std::array<const char*, 8> highTones = {"E4", "E4", "F4", "G4", "E4", "E4", "F4", "E4"};
    const std::array<const char*, 8> leadBars = {"A5 - E5 A5 C6 - B5 A5", "G5 - E5 - D5 E5 - -",
                                                 "F5 - A5 C6 F6 - E6 C6", "D6 - B5 - G5 - D6 -",
                                                 "E6 - - C6 A5 - C6 E6",  "D6 C6 B5 - A5 - E5 -",
                                                 "F5 A5 C6 - A5 C6 F6 -", "E6 - - - G#5 - B5 -"};
    for (int bar = 0; bar < 8; ++bar) {
        const int at = bar * 16;
        // For root A these are "A2" and "A3". The bass jumps to the upper one on its third and
        // seventh notes, steps 4 and 12, together with the snare.
        const std::string r2 = std::string(roots[bar]) + "2", r3 = std::string(roots[bar]) + "3";
        seq.Line(bass, at,
                 r2 + " " + r2 + " " + r3 + " " + r2 + " " + r2 + " " + r2 + " " + r3 + " " + r2,
                 2);
        seq.Line(lead, at, leadBars[bar], 2);
        const std::string lo = lowTones[bar], hi = highTones[bar];
        // Rests and notes alternate, so the stabs land on steps 2, 6, 10 and 14, between the
        // beats.
        seq.Line(stabLow, at, ". " + lo + " . " + lo + " . " + lo + " . " + lo, 2);
        seq.Line(stabHigh, at, ". " + hi + " . " + hi + " . " + hi + " . " + hi, 2);
        // True for bars 3 and 7, the last of each half, where the kick gets an extra hit on step
        // 14.
        const bool turn = bar % 4 == 3;
        seq.Line(kick, at,
                 turn ? "X . . . x . . . x . . . x . x ." : "X . . . x . . . x . . . x . . .");
        // The final bar swaps the plain back-beat for a fill that thickens to a hit on every step
        // from 10 to 15, leading into the repeat.
        seq.Line(snare, at,
                 bar == 7 ? ". . . . X . . . x . x x X x X X" : ". . . . X . . . . . . . X . . .");
        // The louder hits fall on the same off-beat steps as the stabs.
        seq.Line(hat, at, "x . X . x . X . x . X . x . X .");
    }

    // Finished as MenuMusic is, to the same peak and without end fades.
    AudioSynth mix = seq.Render();
    mix.HighPass(20);
    mix.Normalize(kMusicPeak);
    return mix.ToClip(std::string(name));
}

// ---- announcer stings -----------------------------------------------------------------------

// Two slightly detuned saws with a soft attack: a cheap brass section.
void Brass(AudioSynth& s, double at, double gate, float midi, float gain) {
    // The high sustain holds the note for as long as `gate` asks, unlike the Perc envelopes, which
    // die away by themselves.
    const Adsr env{0.02f, 0.12f, 0.75f, 0.15f};
    const float hz = NoteHz(midi);
    s.AddTone({.wave = W::Saw, .start = at, .gate = gate, .hz = hz, .env = env, .gain = gain});
    // 0.4% sharp makes the pair beat: at G4, 392 Hz, the second saw is about 1.6 Hz higher. The
    // different phase keeps the two from starting in step.
    s.AddTone({.wave = W::Saw,
               .start = at,
               .gate = gate,
               .hz = hz * 1.004f,
               .env = env,
               .gain = gain,
               .phase = 0.3});
}

// Three short notes 0.12 s apart climb to a held chord at 0.36 s, where a noise crash and a low
// thump land with it.
std::shared_ptr<const AudioClip> Fight(std::string_view name) {
    AudioSynth s(1.4);
    Brass(s, 0.00, 0.09, 67, 0.5);  // G4 C5 E5, then a held G5 over C and E
    Brass(s, 0.12, 0.09, 72, 0.5);
    Brass(s, 0.24, 0.09, 76, 0.5);
    Brass(s, 0.36, 0.7, 79, 0.5);
    Brass(s, 0.36, 0.7, 72, 0.3);
    Brass(s, 0.36, 0.7, 76, 0.3);
    // Softens only the brass. The crash is drawn afterwards because its noise lies above 4000 Hz
    // and this filter would remove most of it.
    s.LowPass(3500);
    Burst(s, 0.36, 0.8, 0.35, 101, 0, 0, 4000);
    Ping(s, W::Sine, 0.36, 110, 0.5, 0.6, 55);
    // Comes after all the layers, so brass, crash and thump echo together.
    s.Echo(0.11, 0.25, 3);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> KO(std::string_view name) {
    // A gong: inharmonic partials, the high ones dying first, one pair beating slowly.
    AudioSynth s(2.8);
    // The lowest partial in Hz; the ratios below multiply it. The first two, 1.0 and 1.006, lie
    // about 0.5 Hz apart, which makes a slow beat of roughly two seconds.
    constexpr float f0 = 87;
    constexpr std::array<float, 8> ratio = {1.0f, 1.006f, 1.47f, 2.09f, 2.56f, 3.18f, 4.12f, 5.43f};
    constexpr std::array<float, 8> amp = {1.0f, 0.6f, 0.75f, 0.55f, 0.5f, 0.35f, 0.25f, 0.18f};
    constexpr std::array<float, 8> decay = {2.6f, 2.5f, 2.1f, 1.6f, 1.3f, 1.0f, 0.7f, 0.5f};
    // Ratio, amplitude and decay are read with one index, so the three arrays must stay the same
    // length and order.
    for (std::size_t i = 0; i < ratio.size(); ++i) {
        const Adsr env = Perc(decay[i], 0.004f);
        // Every partial sinks by 1% as it rings, so the ratios between them hold. The phase grows
        // by 0.1 per partial so that they do not all start from the same point.
        s.AddTone({.wave = W::Sine,
                   .gate = env.attack + env.decay,
                   .hz = f0 * ratio[i],
                   .toHz = f0 * ratio[i] * 0.99f,
                   .env = env,
                   .gain = amp[i],
                   .phase = 0.1 * static_cast<double>(i)});
    }
    // A short dull burst for the mallet striking the gong.
    Burst(s, 0, 0.08, 0.5, 102, 2500);
    return Effect(s, name);
}

// The run starts at 0, 0.1 and 0.2 s, and the chord enters at 0.3 s, where a fourth note of the
// run would have come.
std::shared_ptr<const AudioClip> Win(std::string_view name) {
    AudioSynth s(2.2);
    const std::array<float, 3> run = {72, 76, 79};  // C5 E5 G5 up to a C major chord
    for (std::size_t i = 0; i < run.size(); ++i)
        Ping(s, W::Square, 0.1 * static_cast<double>(i), NoteHz(run[i]), 0.25f, 0.3f);
    const Adsr chordEnv{0.01f, 0.3f, 0.6f, 0.6f};
    // Each chord note is a triangle with a quiet square on top. Only the triangle has vibrato, so
    // the two drift against each other and the chord sounds wider.
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
        s.AddTone({.wave = W::Triangle,
                   .start = 0.3,
                   .gate = 1.1,
                   .hz = NoteHz(note),
                   .env = chordEnv,
                   .gain = 0.35f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.004f});
        s.AddTone({.wave = W::Square,
                   .start = 0.3,
                   .gate = 1.1,
                   .hz = NoteHz(note),
                   .env = chordEnv,
                   .gain = 0.08f});
    }
    // C3, two octaves below the lowest chord note, gives the chord its bass.
    s.AddTone({.wave = W::Triangle,
               .start = 0.3,
               .gate = 1.1,
               .hz = NoteHz(48),
               .env = chordEnv,
               .gain = 0.5f});
    // High notes scattered over the held chord, starting every 0.09 s from 0.35 to 0.8 s.
    const std::array<float, 6> sparkle = {96, 91, 100, 96, 103, 100};
    for (std::size_t i = 0; i < sparkle.size(); ++i)
        Ping(s, W::Sine, 0.35 + 0.09 * static_cast<double>(i), NoteHz(sparkle[i]), 0.2f, 0.12f);
    s.Echo(0.15, 0.3, 3);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Lose(std::string_view name) {
    // A sad trombone: Bb A Ab, then a long wobbling G.
    AudioSynth s(2.3);
    // The notes start 0.4 s apart. With a gate of 0.35 s and a release of 0.12 s each one overlaps
    // the next by 0.07 s, so they run together like a slide.
    const Adsr env{0.03f, 0.1f, 0.8f, 0.12f};
    const std::array<float, 3> steps = {58, 57, 56};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double at = 0.4 * static_cast<double>(i);
        s.AddTone({.wave = W::Saw,
                   .start = at,
                   .gate = 0.35,
                   .hz = NoteHz(steps[i]),
                   .env = env,
                   .gain = 0.5f});
        // A sine an octave below gives the buzzing saw some body.
        s.AddTone({.wave = W::Sine,
                   .start = at,
                   .gate = 0.35,
                   .hz = NoteHz(steps[i] - 12),
                   .env = env,
                   .gain = 0.3f});
    }
    // The last note enters at 1.2 s, on the same 0.4 s spacing, and sags a semitone from G to F#
    // while the vibrato shakes it.
    s.AddTone({.wave = W::Saw,
               .start = 1.2,
               .gate = 0.85,
               .hz = NoteHz(55),
               .toHz = NoteHz(54),
               .env = env,
               .gain = 0.5f,
               .vibratoHz = 5,
               .vibratoDepth = 0.02f});
    // The octave below takes the same slide and the same vibrato, so both voices move as one.
    s.AddTone({.wave = W::Sine,
               .start = 1.2,
               .gate = 0.85,
               .hz = NoteHz(43),
               .toHz = NoteHz(42),
               .env = env,
               .gain = 0.3f,
               .vibratoHz = 5,
               .vibratoDepth = 0.02f});
    // Applied once to everything drawn, to take the edge off the saws.
    s.LowPass(1400);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> TimeIsUp(std::string_view name) {
    // Beep, beep, beep, then a long lower buzzer.
    AudioSynth s(1.5);
    // High sustain and very short ramps give an even beep instead of a plucked one.
    const Adsr beep{0.002f, 0.02f, 0.9f, 0.02f};
    for (int k = 0; k < 3; ++k) {
        s.AddTone({.wave = W::Square,
                   .start = 0.28 * k,
                   .gate = 0.14,
                   .hz = 880,
                   .env = beep,
                   .gain = 0.35f});
        // A quiet octave above the 880 Hz square makes the beep more piercing.
        s.AddTone({.wave = W::Sine,
                   .start = 0.28 * k,
                   .gate = 0.14,
                   .hz = 1760,
                   .env = beep,
                   .gain = 0.1f});
    }
    const Adsr buzzer{0.002f, 0.05f, 0.85f, 0.12f};
    // Starts at 0.84 s, which is 3 × 0.28, so the buzzer falls where a fourth beep would.
    s.AddTone(
        {.wave = W::Square, .start = 0.84, .gate = 0.5, .hz = 660, .env = buzzer, .gain = 0.4f});
    // 3 Hz above the first square, so the pair throbs three times a second.
    s.AddTone({.wave = W::Square,
               .start = 0.84,
               .gate = 0.5,
               .hz = 663,
               .env = buzzer,
               .gain = 0.3f,
               .phase = 0.25});
    s.LowPass(3500);
    return Effect(s, name);
}

// ---- interface ------------------------------------------------------------------------------

std::shared_ptr<const AudioClip> ButtonClick(std::string_view name) {
    AudioSynth s(0.08);
    // The pitch drops from 1800 to 1100 Hz within the first 30 ms, which makes it a tick and not a
    // beep. The 6 ms burst below adds the contact noise.
    Ping(s, W::Sine, 0, 1800, 0.05f, 1.0f, 1100, 0.03);
    Burst(s, 0, 0.006f, 0.4f, 103, 0, 0, 3000);
    return Effect(s, name, 0.08f);  // interface clicks stay discreet
}

std::shared_ptr<const AudioClip> ClaimReward(std::string_view name) {
    // A bell-like run up a C major chord.
    AudioSynth s(1.1);
    // C6, E6, G6, C7 and E7, starting 0.07 s apart while the earlier notes still ring.
    const std::array<float, 5> run = {84, 88, 91, 96, 100};
    for (std::size_t i = 0; i < run.size(); ++i) {
        const double at = 0.07 * static_cast<double>(i);
        const float hz = NoteHz(run[i]);
        Ping(s, W::Sine, at, hz, 0.5f, 0.5f);
        // A partial at 2.76 times the pitch is no whole multiple, which is what makes the note
        // sound like metal. It fades sooner than the main tone, as in a struck bell.
        Ping(s, W::Sine, at, hz * 2.76f, 0.2f, 0.15f);
        Ping(s, W::Triangle, at, hz * 0.5f, 0.3f, 0.2f);
    }
    s.Echo(0.12, 0.3, 3);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> CollectCoin(std::string_view name) {
    // The classic two-note coin: B5 then a ringing E6.
    AudioSynth s(0.32);
    // The gate of 0.06 s and the release of 0.005 s end at 0.065 s, just where the second note
    // starts.
    s.AddTone({.wave = W::Square,
               .gate = 0.06,
               .hz = NoteHz(83),
               .env = {0.001f, 0.02f, 0.8f, 0.005f},
               .gain = 0.4f});
    Ping(s, W::Square, 0.065, NoteHz(88), 0.22f, 0.4f);
    s.LowPass(7000);
    return Effect(s, name, 0.12f);
}

// ---- combat ---------------------------------------------------------------------------------

std::shared_ptr<const AudioClip> Attack1(std::string_view name) {
    AudioSynth s(0.24);  // a quick rising swish
    // Both filter edges rise, the low-pass from 700 to 3500 Hz and the high-pass from 400 to 1500
    // Hz, so the band of noise climbs. The 0.07 s attack makes it swell like something passing by.
    Burst(s, 0, 0.15f, 1.0f, 111, 700, 3500, 400, 1500, 0, 0.07f);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Attack2(std::string_view name) {
    AudioSynth s(0.32);  // a falling swing with a body
    // Here the low-pass falls from 2200 to 500 Hz, so the noise darkens as the swing goes by.
    Burst(s, 0, 0.26f, 1.0f, 112, 2200, 500, 250, 0, 0, 0.04f);
    Ping(s, W::Sine, 0.04, 260, 0.22f, 0.25f, 130);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Attack3(std::string_view name) {
    AudioSynth s(0.45);  // a double swing: up, then a heavier one down
    // Attack and decay add up to 0.17 s, so the first swing is over exactly when the second
    // begins.
    Burst(s, 0, 0.12f, 0.9f, 113, 600, 2600, 300, 0, 0, 0.05f);
    Burst(s, 0.17, 0.22f, 1.1f, 114, 3000, 700, 500, 0, 0, 0.04f);
    Ping(s, W::Triangle, 0.17, 180, 0.2f, 0.3f, 90);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Hit1(std::string_view name) {
    AudioSynth s(0.26);  // a body thud
    // The pitch reaches 55 Hz after 0.08 s and stays there for the rest of the 0.22 s decay: a
    // quick drop, then a low thud.
    Ping(s, W::Sine, 0, 160, 0.22f, 1.0f, 55, 0.08);
    Burst(s, 0, 0.03f, 0.6f, 121, 1800);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Hit2(std::string_view name) {
    AudioSynth s(0.3);  // a punch with a snap on top
    // Two falling tones, one starting an octave under the other; the lower one takes its whole
    // decay to drop and so trails behind.
    Ping(s, W::Sine, 0, 230, 0.2f, 0.9f, 70, 0.06);
    Ping(s, W::Triangle, 0, 115, 0.25f, 0.5f, 50);
    Burst(s, 0, 0.015f, 0.8f, 122, 6000, 0, 1500);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Hit3(std::string_view name) {
    AudioSynth s(0.34);  // a slap: mostly crack, a little low end
    Burst(s, 0, 0.07f, 1.0f, 123, 5000, 0, 900);
    // Starts 5 ms late so that the crack is heard first.
    Ping(s, W::Sine, 0.005, 130, 0.28f, 0.8f, 45);
    // Distorts the finished mix, so crack and low tone are driven together. Effect levels the
    // result afterwards, so driving harder changes the colour more than the loudness.
    s.Drive(1.5f);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> HitFinal1(std::string_view name) {
    AudioSynth s(0.65);  // the finisher: deep boom, rumble, crack
    Ping(s, W::Sine, 0, 120, 0.55f, 1.0f, 35, 0.15);
    Ping(s, W::Square, 0, 80, 0.3f, 0.25f, 40);
    // A holdHz of 900 coarsens the noise into a rumble, while the low-pass closes from 1400 to 200
    // Hz.
    Burst(s, 0, 0.45f, 0.7f, 124, 1400, 200, 0, 0, 900);
    Burst(s, 0, 0.02f, 0.6f, 125, 0, 0, 2500);
    s.Drive(2.0f);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> HitFinal2(std::string_view name) {
    AudioSynth s(0.75);  // two impacts a beat apart, crunchier
    Ping(s, W::Sine, 0, 180, 0.3f, 0.8f, 50);
    Burst(s, 0, 0.04f, 0.7f, 126, 4000, 0, 500);
    // The second impact, 0.09 s after the first, is lower and rings twice as long, so it lands as
    // the heavier one.
    Ping(s, W::Sine, 0.09, 100, 0.6f, 1.0f, 30);
    Burst(s, 0.09, 0.55f, 0.8f, 127, 3000, 250, 0, 0, 2500);
    s.Drive(2.5f);
    // After Drive, so the echoes repeat the distorted sound and are not distorted again
    // themselves.
    s.Echo(0.045, 0.25, 2);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Block(std::string_view name) {
    AudioSynth s(0.3);  // a metallic clank: inharmonic partials over a short knock
    // The four partials stand at about 1, 1.5, 2.1 and 2.8 times the lowest, so they do not merge
    // into one clear note.
    Ping(s, W::Square, 0, 1250, 0.16f, 0.3f);
    Ping(s, W::Square, 0, 1870, 0.12f, 0.2f);
    Ping(s, W::Sine, 0, 2650, 0.2f, 0.35f);
    Ping(s, W::Sine, 0, 3540, 0.1f, 0.2f);
    Burst(s, 0, 0.012f, 0.7f, 131, 0, 0, 2500);
    Ping(s, W::Sine, 0, 300, 0.06f, 0.4f, 200);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> Surf(std::string_view name) {
    AudioSynth s(0.6);  // a dash: a long swoosh opening up, with a faint whistle
    // The noise swells for 0.15 s and then fades for 0.4 s while the low-pass opens from 300 to
    // 2600 Hz.
    Burst(s, 0, 0.4f, 1.0f, 132, 300, 2600, 150, 0, 0, 0.15f);
    // Called directly because Ping has a fixed 1 ms attack. The gate of 0.5 s has to match the 0.1
    // s attack plus the 0.4 s decay by hand.
    s.AddTone({.wave = W::Sine,
               .gate = 0.5,
               .hz = 320,
               .toHz = 950,
               .env = Perc(0.4f, 0.1f),
               .gain = 0.12f});
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> SkillPush(std::string_view name) {
    AudioSynth s(0.5);  // a blast of air falling away
    // The low-pass closes tenfold, from 4500 to 450 Hz, so the blast starts bright and ends as a
    // dull rush.
    Burst(s, 0, 0.45f, 1.0f, 133, 4500, 450, 100, 0, 0, 0.01f);
    Ping(s, W::Sine, 0, 300, 0.35f, 0.6f, 80, 0.2);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> EnemyDead(std::string_view name) {
    AudioSynth s(1.0);  // a falling square and a soft thump
    s.AddTone({.wave = W::Square,
               .gate = 0.8,
               .hz = 520,
               .toHz = 110,
               .env = {0.005f, 0.1f, 0.7f, 0.15f},
               .gain = 0.35f});
    // Takes the harshness off the falling square only; the thump and the noise are added
    // afterwards and keep their own sound.
    s.LowPass(2500);
    Ping(s, W::Sine, 0, 140, 0.25f, 0.7f, 50);
    Burst(s, 0, 0.15f, 0.3f, 134, 1500);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> PlayerDead(std::string_view name) {
    AudioSynth s(1.6);  // E C A down a minor triad, the A sagging an octave over a rumble
    const Adsr env{0.01f, 0.1f, 0.8f, 0.15f};
    s.AddTone({.wave = W::Triangle, .gate = 0.22, .hz = NoteHz(64), .env = env, .gain = 0.6f});
    s.AddTone({.wave = W::Triangle,
               .start = 0.25,
               .gate = 0.22,
               .hz = NoteHz(60),
               .env = env,
               .gain = 0.6f});
    // The third note falls a full octave, from A3 to A2, over its longer gate, with a slow vibrato
    // of 4 Hz.
    s.AddTone({.wave = W::Triangle,
               .start = 0.5,
               .gate = 0.9,
               .hz = NoteHz(57),
               .toHz = NoteHz(45),
               .env = env,
               .gain = 0.6f,
               .vibratoHz = 4,
               .vibratoDepth = 0.01f});
    // Follows the same fall an octave lower.
    s.AddTone({.wave = W::Sine,
               .start = 0.5,
               .gate = 0.9,
               .hz = NoteHz(45),
               .toHz = NoteHz(33),
               .env = env,
               .gain = 0.4f});
    Burst(s, 0.5, 0.85f, 0.25f, 135, 600, 0, 0, 0, 300, 0.05f);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> SuperSayan(std::string_view name) {
    // A power-up roar that swells for over a second, then a bright flash.
    AudioSynth s(2.0);
    // The noise swells for 1.3 s while its low-pass opens from 300 to 5000 Hz, so it gets brighter
    // as it gets louder.
    s.AddNoise({.gate = 1.75,
                .env = {1.3f, 0.2f, 0.8f, 0.2f},
                .gain = 0.8f,
                .seed = 141,
                .holdHz = 700,
                .lowPass = 300,
                .lowPassTo = 5000});
    const Adsr swell{1.0f, 0.3f, 0.8f, 0.2f};
    s.AddTone({.wave = W::Saw,
               .gate = 1.75,
               .hz = 70,
               .toHz = 300,
               .env = swell,
               .gain = 0.5f,
               .vibratoHz = 7,
               .vibratoDepth = 0.02f});
    // Starts and ends an octave above the saw, with the same swell and vibrato, so the two rise as
    // one voice.
    s.AddTone({.wave = W::Square,
               .gate = 1.75,
               .hz = 140,
               .toHz = 600,
               .env = swell,
               .gain = 0.2f,
               .vibratoHz = 7,
               .vibratoDepth = 0.02f});
    // Drives the roar before the flash is drawn, so the flash stays undistorted.
    s.Drive(1.8f);
    // The flash comes at 1.6 s, while the roar is still held, and has died away by about 1.95 s,
    // inside the 2 s canvas.
    Burst(s, 1.6, 0.35f, 0.6f, 142, 0, 0, 3000);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> BuffMana(std::string_view name) {
    // A bright rising saw drone that opens up, with sparkles climbing over it.
    AudioSynth s(1.3);
    const Adsr env{0.15f, 0.2f, 0.8f, 0.2f};
    // The glide of 1.1 s is longer than the gate of 1.05 s, so the pitch is still rising when the
    // note is let go.
    s.AddTone({.wave = W::Saw,
               .gate = 1.05,
               .hz = 110,
               .toHz = 220,
               .glide = 1.1,
               .env = env,
               .gain = 0.5f,
               .vibratoHz = 6,
               .vibratoDepth = 0.01f});
    // 1 Hz above the first saw at the start and 2 Hz at the end, so the beating quickens as the
    // pitch climbs.
    s.AddTone({.wave = W::Saw,
               .gate = 1.05,
               .hz = 111,
               .toHz = 222,
               .glide = 1.1,
               .env = env,
               .gain = 0.4f,
               .vibratoHz = 6,
               .vibratoDepth = 0.01f,
               .phase = 0.3});
    // Opens over the drone from 500 to 3500 Hz. The sparkles are drawn after it, or the early ones
    // would be muffled by the low cutoff.
    s.LowPass(500, 3500);
    const std::array<float, 6> sparkle = {84, 88, 91, 96, 100, 103};
    // Starts run from 0.25 to 1.0 s; the last sparkle ends at about 1.25 s, with the drone's
    // release.
    for (std::size_t i = 0; i < sparkle.size(); ++i)
        Ping(s, W::Sine, 0.25 + 0.15 * static_cast<double>(i), NoteHz(sparkle[i]), 0.25f, 0.18f);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> KamePrepare(std::string_view name) {
    // A deep throbbing hum gathering energy, with hiss rising under it.
    AudioSynth s(1.7);
    const Adsr env{0.3f, 0.2f, 0.9f, 0.2f};
    // The hum rises an octave, from 55 to 110 Hz, with the square below it in the code doubling it
    // an octave higher.
    s.AddTone({.wave = W::Sine, .gate = 1.5, .hz = 55, .toHz = 110, .env = env, .gain = 0.6f});
    s.AddTone({.wave = W::Square, .gate = 1.5, .hz = 110, .toHz = 220, .env = env, .gain = 0.25f});
    s.LowPass(350, 1800);
    // Nine pulses a second on what is drawn so far. The hiss is added next, so it rises evenly
    // without throbbing and is not dulled by the low-pass.
    s.Tremolo(9, 0.45f);
    s.AddNoise({.gate = 1.5,
                .env = {1.2f, 0.2f, 0.8f, 0.2f},
                .gain = 0.12f,
                .seed = 154,
                .highPass = 3500});
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> NotEnoughMana(std::string_view name) {
    AudioSynth s(0.5);  // a low "uh-uh" buzz
    const Adsr env{0.005f, 0.05f, 0.8f, 0.03f};
    // The two squares lie 7 Hz apart and rub against each other as a rough buzz. The second pair,
    // 120 and 126 Hz, does the same at a lower pitch.
    s.AddTone({.wave = W::Square, .gate = 0.14, .hz = 150, .env = env, .gain = 0.5f});
    s.AddTone({.wave = W::Square, .gate = 0.14, .hz = 157, .env = env, .gain = 0.5f, .phase = 0.2});
    s.AddTone(
        {.wave = W::Square, .start = 0.22, .gate = 0.18, .hz = 120, .env = env, .gain = 0.5f});
    s.AddTone({.wave = W::Square,
               .start = 0.22,
               .gate = 0.18,
               .hz = 126,
               .env = env,
               .gain = 0.5f,
               .phase = 0.2});
    s.LowPass(1800);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> CannonShot(std::string_view name) {
    // A muzzle pop and a boom, thrown back twice by the arena walls.
    AudioSynth s(0.9);
    Burst(s, 0, 0.05f, 1.0f, 155, 9000, 2500, 300);
    // The boom follows the pop by 10 ms, so the pop keeps its edge.
    Ping(s, W::Sine, 0.01, 95, 0.35f, 0.9f, 38, 0.1);
    Ping(s, W::Triangle, 0.01, 190, 0.12f, 0.3f, 70);
    s.Drive(1.6f);
    // The shot is distorted first and echoed second, so each return at 0.16 s spacing is a weaker
    // copy of the same sound.
    s.Echo(0.16, 0.35, 2);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> CannonHit(std::string_view name) {
    AudioSynth s(0.9);  // an explosion closing down
    // The low-pass closes from 3500 to 180 Hz over nearly the whole canvas, leaving only a rumble
    // at the end.
    Burst(s, 0, 0.85f, 1.0f, 151, 3500, 180, 0, 0, 3500);
    Ping(s, W::Sine, 0, 90, 0.6f, 0.8f, 30);
    s.Drive(1.6f);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> KameShot(std::string_view name) {
    // A sustained buzzing beam, beating saws over hiss, dimming as it goes.
    AudioSynth s(1.2);
    const Adsr env{0.03f, 0.1f, 0.8f, 0.4f};
    s.AddTone({.wave = W::Saw,
               .gate = 0.75,
               .hz = 220,
               .env = env,
               .gain = 0.35f,
               .vibratoHz = 9,
               .vibratoDepth = 0.015f});
    // 1.7 Hz above the first saw, which gives the beam a slow beat of a little under two per
    // second.
    s.AddTone({.wave = W::Saw,
               .gate = 0.75,
               .hz = 221.7f,
               .env = env,
               .gain = 0.35f,
               .vibratoHz = 9,
               .vibratoDepth = 0.015f,
               .phase = 0.4});
    s.AddTone({.wave = W::Square, .gate = 0.75, .hz = 440, .env = env, .gain = 0.15f});
    s.AddNoise({.gate = 0.75, .env = env, .gain = 0.3f, .seed = 156, .highPass = 2000});
    // Runs over everything, hiss included. The hiss lies above 2000 Hz, so it fades out as the
    // cutoff sinks from 4000 to 1200 Hz.
    s.LowPass(4000, 1200);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> KameHit(std::string_view name) {
    AudioSynth s(1.5);  // the biggest blast: two booms and a long roar
    // The roar lasts 1.35 s of the 1.5 s canvas; a longer decay would need a longer canvas.
    Burst(s, 0, 1.35f, 1.0f, 157, 5000, 150, 0, 0, 1500);
    Ping(s, W::Sine, 0, 70, 1.0f, 0.9f, 25);
    // A second, lower boom 0.15 s after the first, with its own burst of noise under a separate
    // seed.
    Ping(s, W::Sine, 0.15, 60, 0.8f, 0.7f, 25);
    Burst(s, 0.15, 0.8f, 0.6f, 158, 2000, 150);
    s.Drive(1.8f);
    s.Echo(0.09, 0.3, 3);
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> BombThrow(std::string_view name) {
    AudioSynth s(0.38);  // a lob: airy whiff with a rising whistle
    // The low-pass opens from 2000 to 6000 Hz, and the 0.1 s attack makes the whiff swell instead
    // of strike.
    Burst(s, 0, 0.25f, 0.6f, 152, 2000, 6000, 1000, 0, 0, 0.1f);
    // The gate of 0.33 s is the envelope's 0.08 s attack plus its 0.25 s decay; change them
    // together.
    s.AddTone({.wave = W::Sine,
               .gate = 0.33,
               .hz = 420,
               .toHz = 950,
               .env = Perc(0.25f, 0.08f),
               .gain = 0.35f});
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> BombPrepare(std::string_view name) {
    AudioSynth s(0.85);  // a fizzing fuse and a ticking timer
    s.AddNoise({.gate = 0.8,
                .env = {0.02f, 0.1f, 0.7f, 0.05f},
                .gain = 0.25f,
                .seed = 161,
                .highPass = 4500});
    // Eight ticks, ten a second, from 0 to 0.7 s. Each is a short high ping with a fainter square
    // an octave below.
    for (int k = 0; k < 8; ++k) {
        Ping(s, W::Sine, 0.1 * k, 2100, 0.015f, 0.7f);
        Ping(s, W::Square, 0.1 * k, 1050, 0.01f, 0.2f);
    }
    return Effect(s, name);
}

std::shared_ptr<const AudioClip> BombHit(std::string_view name) {
    // A crunchy blast: coarse rumble and scattered crackles.
    AudioSynth s(1.0);
    Burst(s, 0, 0.9f, 1.0f, 159, 2500, 300, 0, 0, 900);
    Ping(s, W::Sine, 0, 110, 0.5f, 0.8f, 35);
    // Started from a constant, so the crackles fall in the same places on every render.
    RandomGenerator scatter(160);
    // Each crackle gets its own seed, 170 to 179, or all ten would be the same snippet of noise.
    for (int k = 0; k < 10; ++k)
        Burst(s, scatter.Range(0.05f, 0.7f), 0.01f, 0.4f, 170 + static_cast<std::uint64_t>(k), 0, 0,
              3000);
    s.Drive(2.5f);
    return Effect(s, name);
}

using Recipe = std::shared_ptr<const AudioClip> (*)(std::string_view);

// Pairs a sound with the function that makes it. Names have to be unique, because Render stops at
// the first match.
struct Entry {
    // Refers to a string literal, so it stays valid for the whole run of the program.
    std::string_view name;
    Recipe recipe;
};

// In the game's sound order.
constexpr std::array<Entry, 34> kEntries = {{
    {"MenuMusic", MenuMusic},
    {"GameMusic", GameMusic},
    {"Fight", Fight},
    {"KO", KO},
    {"Win", Win},
    {"Lose", Lose},
    {"ButtonClick", ButtonClick},
    {"Attack1", Attack1},
    {"Attack2", Attack2},
    {"Attack3", Attack3},
    {"Hit1", Hit1},
    {"Hit2", Hit2},
    {"Hit3", Hit3},
    {"HitFinal1", HitFinal1},
    {"HitFinal2", HitFinal2},
    {"Block", Block},
    {"Surf", Surf},
    {"BuffMana", BuffMana},
    {"NotEnoughMana", NotEnoughMana},
    {"SuperSayan", SuperSayan},
    {"EnemyDead", EnemyDead},
    {"PlayerDead", PlayerDead},
    {"CannonHit", CannonHit},
    {"BombThrow", BombThrow},
    {"SkillPush", SkillPush},
    {"KamePrepare", KamePrepare},
    {"CannonShot", CannonShot},
    {"KameShot", KameShot},
    {"KameHit", KameHit},
    {"BombHit", BombHit},
    {"BombPrepare", BombPrepare},
    {"ClaimReward", ClaimReward},
    {"CollectCoin", CollectCoin},
    {"TimeIsUp", TimeIsUp},
}};

// Built from kEntries at compile time, so the list of names cannot drift from the table in content
// or order.
constexpr std::array<std::string_view, kEntries.size()> kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        names[i] = kEntries[i].name;
    return names;
}();

}  // namespace

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const std::string_view> SynthBank::Names() {
    return kNames;
}

// A separate list, not derived from the table: a new music recipe must be named here as well. An
// unknown name gives false.
bool SynthBank::IsMusic(std::string_view name) {
    return name == "MenuMusic" || name == "GameMusic";
}

// Finds the recipe by an exact, case-sensitive match and runs it under the name asked for. An
// unknown name is logged and gives null, which the caller has to check for.
std::shared_ptr<const AudioClip> SynthBank::Render(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (e.name == name)
            return e.recipe(name);
    }
    Log::Error("SynthBank: no sound named '{}'", name);
    return nullptr;
}

// Runs every recipe in table order, so its cost is that of synthesizing the whole set, both music
// loops included.
AudioClipBank SynthBank::BuildAll() {
    AudioClipBank bank;
    for (const Entry& e : kEntries)
        bank.Add(e.recipe(e.name));
    return bank;
}

}  // namespace eng

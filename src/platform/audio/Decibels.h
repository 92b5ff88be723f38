// Decibel <-> linear gain for the mixer: 0 dB is unity, -80 dB and below is silence.
#pragma once

namespace eng {

// The mixer's floor: a group at or below it outputs nothing at all, not a faint -80 dB.
inline constexpr float kSilentDb = -80.0f;
// Boost above unity is allowed up to here; louder settings are clamped.
inline constexpr float kMaxDb = 20.0f;

// 10^(dB/20), except that kSilentDb and below (and NaN) give exactly 0. Above kMaxDb is clamped.
float DbToLinear(float db);

// 20·log10(gain), floored at kSilentDb: 0, negative and NaN gains read as silence. Gains above
// the linear value of kMaxDb are clamped to kMaxDb.
float LinearToDb(float gain);

}  // namespace eng

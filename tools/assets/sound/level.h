#pragma once
#include <vector>

// The mix is levelled for its busiest moments: the music and a few effects
// sounding at once at full volume settings still fit under full scale, with
// the game's soft limiter only for the rare peak (see README.md, "The mix").
//
// An effect's loudness is its loudest 50 ms RMS window, so a short blip and a
// long explosion come out alike to the ear; its peak ceiling leaves room for
// the music and the others under it.
inline constexpr float kEffectLoudness = 0.20f;   // about -14 dBFS RMS
inline constexpr float kEffectCeiling = 0.60f;    // about -4.4 dBFS
// Music is levelled on a track's average RMS. Every track takes the gain that
// would bring it to kMusicLoudness or its peak to kMusicCeiling, whichever is
// less, so the tracks keep their balance; the music sits well under the effects.
inline constexpr float kMusicLoudness = 0.10f;    // about -20 dBFS RMS
inline constexpr float kMusicCeiling = 0.445f;    // about -7 dBFS
// Nothing the generator writes goes above this.
inline constexpr float kPeakCeiling = 0.89f;      // about -1 dBFS

float LoudestWindowRms(const std::vector<float>& s, int window);
float Peak(const std::vector<float>& s);
// Scales to the loudness target, but never above the peak ceiling.
void LevelTo(std::vector<float>& s, float loudness, float ceiling);
// Drops the tail once it stays below threshold × peak.
void TrimTail(std::vector<float>& s, float threshold);
// A 20 Hz high-pass, then the mean that is left taken off: a square wave of
// uneven duty carries a DC offset, which eats headroom in the sum and thumps
// when the effect starts and stops.
void RemoveDc(std::vector<float>& s);
// Linear ramps at the start and end against clicks.
void FadeEdges(std::vector<float>& s, int fadeIn, int fadeOut);

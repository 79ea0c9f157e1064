#pragma once
#include <vector>

// Loudness is the loudest 50 ms RMS window, so a short blip and a long
// explosion come out alike to the ear; the peak ceiling keeps headroom.
inline constexpr float kPeakCeiling = 0.89f;    // about -1 dBFS
inline constexpr float kEffectLoudness = 0.25f;  // about -12 dBFS RMS
inline constexpr float kMusicLoudness = 0.20f;   // music sits a little under the effects

float LoudestWindowRms(const std::vector<float>& s, int window);
float Peak(const std::vector<float>& s);
// Scales to the loudness target, but never above the peak ceiling.
void LevelTo(std::vector<float>& s, float loudness, float ceiling);
// Drops the tail once it stays below threshold × peak.
void TrimTail(std::vector<float>& s, float threshold);
// Linear ramps at the start and end against clicks.
void FadeEdges(std::vector<float>& s, int fadeIn, int fadeOut);

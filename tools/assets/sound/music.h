#pragma once
#include <string>
#include <vector>

#include "sound/mml.h"

struct TrackText {
    const char* name;  // file name without ".wav"
    bool looped;
    std::string mml;
};

// The 11 tracks in the game's track-number order (tracks.cpp).
const std::vector<TrackText>& TrackTexts();

// Plays a parsed song on the chip: two pulse voices, triangle, noise.
// A looped song is rendered twice through and the second pass kept, so the
// file's start carries what rang over from its end and the loop is seamless;
// the file is then exactly one pass long. A song played once gets a short tail.
// The mono sum; RenderSongStereo gives it some width (the two pulse voices a
// little apart, left and right, the bass and drums in the middle), interleaved
// left, right. The average of its two sides is RenderSong's mono exactly.
std::vector<float> RenderSong(const MmlSong& song, bool looped);
std::vector<float> RenderSongStereo(const MmlSong& song, bool looped);
constexpr float kPulseSpread = 0.3f;  // each pulse voice's side comes up, the other down, by this

// Parse, render and level one track (stereo, interleaved).
bool BuildTrack(const TrackText& track, std::vector<float>& out, std::string& error);

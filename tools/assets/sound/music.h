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
std::vector<float> RenderSong(const MmlSong& song, bool looped);

// Parse, render and level one track.
bool BuildTrack(const TrackText& track, std::vector<float>& out, std::string& error);

#pragma once
#include <string>
#include <vector>

// Writes OUTDIR/se/*.wav and OUTDIR/bgm/*.wav (directories created as needed).
bool WriteSounds(const std::string& outDir, std::string& error);

// The catalogue of what the game plays, in its own numbering.
struct TrackFile {
    std::string name;  // file name without ".wav"
    bool looped;
};
std::vector<std::string> SoundEffectNames();  // 46, effect number order
std::vector<TrackFile> MusicTrackFiles();     // 11, track number order

// Rendered audio at kSoundRate (sound/wav.h), before conversion to 16 bits.
bool RenderSoundEffect(int number, std::vector<float>& out, std::string& error);
bool RenderMusicTrack(int number, std::vector<float>& out, std::string& error);  // stereo, interleaved

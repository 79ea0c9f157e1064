#pragma once
#include <string>
#include <vector>

#include "mix_capture.h"

// The game's mix made offline from the sound files and an audio log
// (permoka-sim --audio-log): the music and every effect at the volumes the
// settings give, summed in float and limited as the mixer does it, so levels
// can be measured without a device and without playing in real time.
struct MixSounds {
    std::vector<std::vector<float>> effects;  // by effect number, mono
    std::vector<std::vector<float>> tracks;   // by track number, mono
    std::vector<bool> looped;
};
bool LoadMixSounds(const std::string& dataDir, MixSounds& out, std::string& error);

struct LogEvent {
    int frame = 0;
    bool bgm = false;  // a track started, else an effect played
    int number = 0;
};
bool ReadAudioLog(const std::string& path, std::vector<LogEvent>& out, std::string& error);

// The gain the mixer applies at a volume setting of 0..100 (through the
// platform's 0..255 and the mixer's 0..128, truncated as the game does).
float MixerGain(int percent);

constexpr int kSamplesPerFrame = 735;  // 44100 / 60

struct Render {
    Capture mix;             // stereo, after the limiter
    float rawPeak = 0;       // the sum before the limiter
    long rawOverThreshold = 0;  // samples of the sum above the limiter's threshold
    long rawOverFull = 0;       // and above full scale (what would have clipped)
    float minGain = 1;          // the limiter's lowest gain
    long gainBelow = 0;         // samples with the limiter's gain under 0.9 (-0.9 dB)
};
// `frames` game frames from frame 0; each event sounds from its frame's start.
Render RenderMix(const MixSounds& sounds, const std::vector<LogEvent>& log, int frames, int bgmPercent,
                 int sePercent);

// How far an effect stands out of the music: the RMS of the mix over the 50 ms
// after the effect starts at `at` in the track, against the RMS of the music
// alone over the half second around it, in dB. The mix is limited. With
// `within` > 0 the loudest 50 ms starting in the first `within` seconds counts
// instead (for jingles, whose notes follow one another).
float EffectMarginDb(const std::vector<float>& music, long at, const std::vector<float>& effect, float musicGain,
                     float effectGain, float within = 0.0f);

// EffectMarginDb of one effect over the title and battle tracks, the effect
// starting every 1.5 s from the first second on; sorted, lowest first.
std::vector<float> EffectMargins(const MixSounds& sounds, int effect, int bgmPercent, int sePercent);

// The effects measured by their loudest 50 ms in their first half second
// rather than by their first 50 ms: the jingles and the two-note chime.
bool IsJingle(int effect);
// The effects that swell in on purpose (a long attack), so their first 50 ms
// is quiet by design.
bool SwellsIn(int effect);

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Our note language (Music Macro Language family). A track is lines of text:
//   ; comment to the end of the line
//   @v3 = { 15 12 10 8 | 6 5 }   volume envelope 3: one value (0..15) per
//                                1/60 s, looping from '|' (else the last holds)
//   $bass = o3 c8 c > c < g    macro: "$bass" anywhere after it stands for
//                                the text ("$kick8" gives its last note a length)
//   AB  t140 o4 l8 ...           commands for the channels named at the start:
//                                A, B pulse; C triangle; D noise drum
// Commands:
//   t N      tempo, quarter notes a minute (one tempo per track)
//   l N.     default length (1 whole, 2, 4, 8, 16, 32, 3, 6, 12, 24, 48; dots)
//   o N  > < octave; o4 a = 440 Hz (the triangle sounds an octave lower)
//   c d e f g a b   notes, then + or # (sharp) or - (flat), a length, dots
//   r        rest;  ^ N  tie: lengthens the previous note or rest
//   &        slur: the next note continues the sound without a new attack
//   q N      gate 1..8: a note sounds N/8 of its length
//   v N  v+  v-   volume 0..15;  @N timbre;  @vN envelope (@v0 = none)
//            pulse @0 12.5 %, @1 25 %, @2 50 %, @3 75 % duty;
//            noise @0 long, @1 short (metallic) sequence, @2 kick (falling tone)
//   K N      transpose by N semitones (K-2 down): the key of the track
//   k N      a further shift on top of K, to reuse one riff on other chords
//   [ ... | ... ]N   repeat N times; the part after '|' is skipped the last time
//   /        bar line: no sound, but all bars of a channel must be equally long
//   L        loop point; only allowed at the start (the whole file loops)
// Noise notes: the note's number o0 c = 0 ... o1 d+ = 15 picks the noise
// pitch, higher is brighter. Every channel must be the same length in ticks.

inline constexpr int kTicksPerWhole = 192;

enum Channel { kPulse1, kPulse2, kTriangle, kNoise, kChannels };

struct MmlNote {
    int64_t tick = 0;     // start
    int64_t length = 0;   // ticks to the next event
    int64_t gate = 0;     // ticks sounding
    int pitch = -1;       // MIDI number (noise: 0..15), -1 rest
    int volume = 15;      // 0..15
    int timbre = 2;
    int envelope = 0;     // 0 none
    bool slur = false;    // continue the previous note's sound
};

struct MmlEnvelope {
    std::vector<int> values;
    int loopFrom = -1;  // -1: the last value holds
};

struct MmlSong {
    int tempo = 120;
    int64_t ticks = 0;  // length of every channel
    std::vector<MmlNote> channels[kChannels];
    std::vector<MmlEnvelope> envelopes;  // index = envelope number; [0] unused
};

bool ParseMml(const std::string& text, MmlSong& song, std::string& error);

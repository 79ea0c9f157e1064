#include "sound/music.h"

#include <algorithm>
#include <cmath>

#include "sound/level.h"
#include "sound/wav.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kOversample = 2;
constexpr double kCpuClock = 1789773.0;
constexpr int kNoiseDivider[16] = {4068, 2034, 1016, 762, 508, 380, 254, 202,
                                   160,  128,  96,   64,  32,  16,  8,   4};
constexpr double kDuty[4] = {0.125, 0.25, 0.5, 0.75};
// Linear chip mix weights for a level of 15 on each voice.
constexpr double kPulseWeight = 0.00752, kTriangleWeight = 0.00851, kNoiseWeight = 0.00494;

int64_t SampleAt(int64_t tick, int tempo) {
    // One quarter (48 ticks) lasts 60/tempo s.
    return tick * kSoundRate * 60 / (static_cast<int64_t>(tempo) * (kTicksPerWhole / 4));
}

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One note scheduled in samples.
struct Scheduled {
    int64_t start, gateEnd;
    const MmlNote* note;
    bool passStart;  // first event of a pass through the song
};

// Envelope level (0..15) a given number of 1/60 s frames into a note.
int EnvelopeLevel(const MmlSong& song, const MmlNote& n, int64_t frame) {
    if (n.envelope == 0) return 15;
    const MmlEnvelope& e = song.envelopes[n.envelope];
    const int64_t size = static_cast<int64_t>(e.values.size());
    if (frame < size) return e.values[frame];
    if (e.loopFrom < 0) return e.values.back();
    const int64_t loopLen = size - e.loopFrom;
    return e.values[e.loopFrom + (frame - e.loopFrom) % loopLen];
}

// One pulse or triangle sample at `phase` (advanced by a sample).
double Tone(int channel, int timbre, double freq, double& phase) {
    if (channel == kTriangle) {
        const double inc = freq / (kSoundRate * kOversample);
        double sum = 0;
        for (int k = 0; k < kOversample; ++k) {
            const int step = static_cast<int>(phase * 32) & 31;  // 15 .. 0 .. 15
            sum += (step < 16 ? 15 - step : step - 16) / 15.0 - 0.5;
            phase += inc;
            if (phase >= 1.0) phase -= 1.0;
        }
        return sum / kOversample;
    }
    // Exact average of the pulse over the sample: no aliasing buzz.
    const double duty = kDuty[timbre & 3];
    const double inc = freq / kSoundRate;
    auto high = [duty](double x) { return std::floor(x) * duty + std::min(x - std::floor(x), duty); };
    const double v = (high(phase + inc) - high(phase)) / inc - 0.5;
    phase += inc;
    if (phase >= 1.0) phase -= 1.0;
    return v;
}

// Renders one channel into `out`. Each voice swings around zero (the chip's
// are one-sided), so a note starting or stopping adds no thump of DC.
void RenderChannel(const MmlSong& song, int channel, const std::vector<Scheduled>& sched, std::vector<double>& out) {
    const int64_t total = static_cast<int64_t>(out.size());
    const int64_t samplesPerFrame = kSoundRate / 60;  // envelope clock
    // Amplitude glides over ~1.5 ms so note edges do not click.
    const double glide = 15.0 / (kSoundRate * 0.0015);
    constexpr int kCrossfade = 96;  // samples
    // The triangle restarts at its falling zero crossing, the others at 0.
    const double restartPhase = channel == kTriangle ? 0.25 : 0.0;
    double amp = 0;
    double phase = restartPhase;
    double ghostPhase = 0, ghostFreq = 0;  // the old wave, faded out after a restart
    int ghostLeft = 0, ghostTimbre = 0;
    uint32_t lfsr = 1;
    double noiseClock = 0;
    int64_t noteStart = 0;  // start of the current attack (slurs keep it)
    size_t next = 0;
    const Scheduled* cur = nullptr;
    bool resting = true;
    double noteFreq = 0;
    for (int64_t i = 0; i < total; ++i) {
        while (next < sched.size() && sched[next].start <= i) {
            const Scheduled& s = sched[next++];
            // Every pass restarts the oscillator at its first event, so all
            // passes sound alike sample for sample: that is what makes the loop
            // seamless. Otherwise a tone restarts only on a silent voice (no
            // click), and noise at every hit.
            const bool attack = s.note->pitch >= 0 && (!s.note->slur || cur == nullptr);
            if (s.passStart || (attack && (amp < 1e-9 || channel == kNoise))) {
                if (amp >= 1e-9 && cur != nullptr && (channel == kPulse1 || channel == kPulse2 ||
                                                      channel == kTriangle)) {
                    // Still sounding: fade the old wave out instead of cutting it.
                    ghostPhase = phase;
                    ghostFreq = noteFreq;
                    ghostTimbre = cur->note->timbre;
                    ghostLeft = kCrossfade;
                }
                phase = restartPhase;
                lfsr = 1;
                noiseClock = 0;
            }
            if (s.note->pitch < 0) {
                resting = true;  // the last note's wave keeps going while it fades
                continue;
            }
            resting = false;
            if (attack) noteStart = s.start;
            cur = &s;
            noteFreq = Frequency(channel == kTriangle ? s.note->pitch - 12 : s.note->pitch);
        }
        double target = 0;
        if (cur != nullptr && !resting && i < cur->gateEnd) {
            const MmlNote& n = *cur->note;
            const int64_t frame = (i - noteStart) / samplesPerFrame;
            target = EnvelopeLevel(song, n, frame) * n.volume / 15.0;
        }
        amp += std::clamp(target - amp, -glide, glide);
        if (cur == nullptr || (amp <= 0 && target <= 0)) {
            out[i] = 0;
            ghostLeft = 0;
            continue;
        }
        const MmlNote& n = *cur->note;
        double v = 0;
        if (channel != kNoise) {
            v = Tone(channel, n.timbre, noteFreq, phase);
            if (ghostLeft > 0) {
                const double g = static_cast<double>(ghostLeft--) / kCrossfade;
                v = v * (1 - g) + Tone(channel, ghostTimbre, ghostFreq, ghostPhase) * g;
            }
        } else if (n.timbre == 2) {
            // Kick: a sine that falls fast in pitch.
            const double t = static_cast<double>(i - noteStart) / kSoundRate;
            const double f = 45.0 + 130.0 * std::exp(-t / 0.025);
            v = 0.5 * std::sin(phase * 2 * kPi);
            phase += f / kSoundRate;
            if (phase >= 1.0) phase -= 1.0;
        } else {
            const double clocks = kCpuClock / kNoiseDivider[n.pitch & 15] / (kSoundRate * kOversample);
            const int tap = n.timbre == 1 ? 6 : 1;
            double sum = 0;
            for (int k = 0; k < kOversample; ++k) {
                noiseClock += clocks;
                while (noiseClock >= 1.0) {
                    noiseClock -= 1.0;
                    const uint32_t fb = (lfsr ^ (lfsr >> tap)) & 1;
                    lfsr = (lfsr >> 1) | (fb << 14);
                }
                sum += (lfsr & 1) ? -0.5 : 0.5;
            }
            v = sum / kOversample;
        }
        out[i] = v * amp;
    }
}
}  // namespace

namespace {
// Renders both sides at once (each voice once), then the output stage on each.
std::vector<float> RenderSides(const MmlSong& song, bool looped, bool stereo) {
    const int64_t pass = SampleAt(song.ticks, song.tempo);
    const int passes = looped ? 2 : 1;
    const int64_t tail = looped ? 0 : kSoundRate / 2;
    const int64_t total = pass * passes + tail;

    std::vector<double> mix[2] = {std::vector<double>(total, 0.0), std::vector<double>(total, 0.0)};
    std::vector<double> voice(total);
    const double weight[kChannels] = {kPulseWeight, kPulseWeight, kTriangleWeight, kNoiseWeight};
    const double spread = stereo ? kPulseSpread : 0.0;
    const double side[kChannels][2] = {{1 + spread, 1 - spread}, {1 - spread, 1 + spread}, {1, 1}, {1, 1}};
    for (int c = 0; c < kChannels; ++c) {
        std::vector<Scheduled> sched;
        for (int p = 0; p < passes; ++p) {
            for (const MmlNote& n : song.channels[c]) {
                const int64_t start = p * pass + SampleAt(n.tick, song.tempo);
                sched.push_back({start, p * pass + SampleAt(n.tick + n.gate, song.tempo), &n, n.tick == 0});
            }
        }
        std::fill(voice.begin(), voice.end(), 0.0);
        RenderChannel(song, c, sched, voice);
        for (int k = 0; k < 2; ++k)
            for (int64_t i = 0; i < total; ++i) mix[k][i] += voice[i] * weight[c] * side[c][k];
    }

    // Output stage: DC-blocking high-pass (~35 Hz) and a gentle low-pass (~12 kHz).
    const double hpA = std::exp(-2 * kPi * 35.0 / kSoundRate);
    const double lpA = std::exp(-2 * kPi * 12000.0 / kSoundRate);
    const int sides = stereo ? 2 : 1;
    const int64_t from = looped ? pass : 0;
    std::vector<float> out(static_cast<size_t>((total - from) * sides));
    for (int k = 0; k < sides; ++k) {
        double hpIn = 0, hpOut = 0, lp = 0;
        for (int64_t i = 0; i < total; ++i) {
            hpOut = hpA * (hpOut + mix[k][i] - hpIn);
            hpIn = mix[k][i];
            lp = lp * lpA + hpOut * (1 - lpA);
            if (i >= from) out[static_cast<size_t>((i - from) * sides + k)] = static_cast<float>(lp);
        }
    }
    if (looped) return out;
    // Trim and fade by frames, both sides alike.
    const float limit = Peak(out) * 0.001f;
    size_t frames = out.size() / sides;
    while (frames > 0 && std::fabs(out[(frames - 1) * sides]) <= limit &&
           std::fabs(out[(frames - 1) * sides + sides - 1]) <= limit)
        --frames;
    out.resize(frames * sides);
    const size_t fadeIn = kSoundRate / 200, fadeOut = kSoundRate / 20;
    for (size_t f = 0; f < frames; ++f) {
        float g = 1.0f;
        if (f < fadeIn) g *= static_cast<float>(f) / fadeIn;
        if (frames - 1 - f < fadeOut) g *= static_cast<float>(frames - 1 - f) / fadeOut;
        for (int k = 0; k < sides; ++k) out[f * sides + k] *= g;
    }
    return out;
}
}  // namespace

std::vector<float> RenderSong(const MmlSong& song, bool looped) { return RenderSides(song, looped, false); }
std::vector<float> RenderSongStereo(const MmlSong& song, bool looped) { return RenderSides(song, looped, true); }

bool BuildTrack(const TrackText& track, std::vector<float>& out, std::string& error) {
    MmlSong song;
    if (!ParseMml(track.mml, song, error)) return false;
    out = RenderSongStereo(song, track.looped);
    // Tracks are levelled on their average RMS (a whole song, not its loudest bar).
    const float rms = LoudestWindowRms(out, static_cast<int>(out.size()));
    const float peak = Peak(out);
    if (rms <= 0 || peak <= 0) {
        error = "silent";
        return false;
    }
    float gain = kMusicLoudness / rms;
    if (peak * gain > kMusicCeiling) gain = kMusicCeiling / peak;
    for (float& v : out) v *= gain;
    return true;
}

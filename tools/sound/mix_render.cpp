/*
 * Rebuilds the game's mix offline and measures how far effects rise above the music. RenderMix
 * adds the logged music and then the effects into one mono sum, takes its raw levels, and passes a
 * two-channel copy through the limiter. EffectMargins needs no log: it tries one effect at many
 * points of the tracks, using the same volume steps and the same limiter. Both work on the sounds
 * that LoadMixSounds reads, where an effect's or track's index is its number in the log.
 */
#include "mix_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/sound.h"
#include "platform/soft_limiter.h"
#include "sound/wav.h"

namespace {

// Scales 16-bit values to the range -1 to just under 1. Samples are taken one for one, with no
// folding of channels or change of rate here.
bool LoadMono(const std::string& path, std::vector<float>& out, std::string& error) {
    std::vector<uint8_t> bytes;
    WavInfo info;
    if (!ReadFile(path, bytes, error) || !DecodeWav(bytes, info, error)) {
        error = path + ": " + error;
        return false;
    }
    out.resize(info.samples.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = info.samples[i] / 32768.0f;
    return true;
}

}  // namespace

bool LoadMixSounds(const std::string& dataDir, MixSounds& out, std::string& error) {
    // Sized up front so that numbers index directly. If a file fails to load, the entries after it
    // stay empty and the caller gets false.
    out.effects.assign(kSoundEffectCount, {});
    out.tracks.assign(kMusicTrackCount, {});
    out.looped.assign(kMusicTrackCount, false);
    for (int i = 0; i < kSoundEffectCount; ++i)
        if (!LoadMono(dataDir + "/se/" + SoundEffectName(i) + ".wav", out.effects[i], error)) return false;
    for (int i = 0; i < kMusicTrackCount; ++i) {
        if (!LoadMono(dataDir + "/bgm/" + MusicTrackName(i) + ".wav", out.tracks[i], error)) return false;
        out.looped[i] = MusicTrackLooped(i);
    }
    return true;
}

// A line holds a frame, a kind and a number: "120 se 14" plays effect 14 at frame 120. Blank lines
// are skipped, and the first line that does not fit ends the read with an error.
bool ReadAudioLog(const std::string& path, std::vector<LogEvent>& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes, error)) return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    out.clear();
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        LogEvent e;
        std::string what;
        if (!(words >> e.frame >> what >> e.number) || (what != "se" && what != "bgm")) {
            error = path + ": not an audio log line: " + line;
            return false;
        }
        e.bgm = what == "bgm";
        out.push_back(e);
    }
    return true;
}

// The integer division keeps the mixer's coarse steps: a platform volume of 200 gives 200 * 128 /
// 255 = 100, a gain of 100 / 128 = 0.78.
float MixerGain(int percent) {
    const int mixer = PlatformVolume(percent) * 128 / 255;
    return mixer / 128.0f;
}

Render RenderMix(const MixSounds& sounds, const std::vector<LogEvent>& log, int frames, int bgmPercent,
                 int sePercent) {
    const long total = static_cast<long>(frames) * kSamplesPerFrame;
    std::vector<float> sum(static_cast<size_t>(total), 0.0f);
    const float bgm = MixerGain(bgmPercent), se = MixerGain(sePercent);

    // Music: each track from its start to the next one's, fading out over the
    // 100 frames before the next starts, as the music change does.
    std::vector<const LogEvent*> starts;
    // These are pointers into log, valid for the length of the call. A music number without a
    // track is dropped, so the track before it plays on.
    for (const LogEvent& e : log)
        if (e.bgm && e.number >= 0 && e.number < static_cast<int>(sounds.tracks.size())) starts.push_back(&e);
    for (size_t s = 0; s < starts.size(); ++s) {
        const std::vector<float>& track = sounds.tracks[starts[s]->number];
        if (track.empty()) continue;
        const long from = static_cast<long>(starts[s]->frame) * kSamplesPerFrame;
        // The last track has no successor, so its next start is set 200 frames past the end. Its
        // fade would begin 100 frames past the end and is never heard.
        const long nextFrame = s + 1 < starts.size() ? starts[s + 1]->frame : frames + 200;
        const long to = std::min(total, nextFrame * kSamplesPerFrame);
        for (long i = from; i < to; ++i) {
            long pos = i - from;
            if (pos >= static_cast<long>(track.size())) {
                // A track that does not loop leaves silence until the next one starts.
                if (!sounds.looped[starts[s]->number]) break;
                pos %= static_cast<long>(track.size());
            }
            const long frame = i / kSamplesPerFrame;
            // With the next track at frame 500 the fade begins at 400 with full gain, is at half
            // by 450 and at 1/100 in frame 499. A track that starts less than 100 frames before
            // the next begins partly faded.
            const long fade = frame - (nextFrame - 100);
            const float g = fade >= 0 ? bgm * (100 - fade) / 100 : bgm;
            sum[i] += track[pos] * g;
        }
    }

    // Effects: each with the game's number of voices; a play beyond them takes
    // over the voices in turn, cutting the one it takes short. The log holds
    // only what the game's EffectGate let through; run over the same plays,
    // the gate gives the duck on the busy effects, frame by frame.
    std::vector<int> firstVoice(sounds.effects.size() + 1, 0);
    for (size_t e = 0; e < sounds.effects.size(); ++e)
        firstVoice[e + 1] = firstVoice[e] + EffectMixOf(static_cast<int>(e)).voices;
    std::vector<int> nextVoice(sounds.effects.size(), 0);
    struct Play {
        long start, end;
        int effect;
    };
    std::vector<Play> plays;
    // An end of -1 makes every voice free at sample 0. A voice is taken over only when it is still
    // sounding, so by then voicePlay holds a real index and not SIZE_MAX.
    std::vector<long> voiceEnd(static_cast<size_t>(firstVoice.back()), -1);
    std::vector<size_t> voicePlay(voiceEnd.size(), SIZE_MAX);
    std::vector<float> busyGain(static_cast<size_t>(frames) + 1, 1.0f);
    EffectGate gate;
    size_t next = 0;
    // Frames without a play also pass through the gate, so busyGain has a value for each one. The
    // log must be in frame order, since next only moves forward.
    for (int frame = 0; frame <= frames; ++frame) {
        gate.BeginFrame();
        for (; next < log.size() && log[next].frame <= frame; ++next) {
            const LogEvent& e = log[next];
            if (e.bgm || e.number < 0 || e.number >= static_cast<int>(sounds.effects.size())) continue;
            gate.Admit(e.number);
            const int voices = EffectMixOf(e.number).voices;
            const long length = static_cast<long>(sounds.effects[e.number].size());
            const long at = static_cast<long>(e.frame) * kSamplesPerFrame;
            int chosen = -1;
            // Takes the first voice that is free; one that ends exactly at this sample counts as
            // free.
            for (int k = 0; k < voices && chosen < 0; ++k)
                if (voiceEnd[firstVoice[e.number] + k] <= at) chosen = firstVoice[e.number] + k;
            if (chosen < 0) {
                // All voices are sounding, so one is taken in turn: with two voices, the third
                // overlapping play takes voice 0 and the fourth voice 1.
                chosen = firstVoice[e.number] + nextVoice[e.number];
                nextVoice[e.number] = (nextVoice[e.number] + 1) % voices;
                // Shortens the old play, and has to come before voicePlay is pointed at the new
                // one below.
                plays[voicePlay[chosen]].end = at;
            }
            voiceEnd[chosen] = at + length;
            voicePlay[chosen] = plays.size();
            plays.push_back({at, at + length, e.number});
        }
        busyGain[frame] = gate.BusyGain();
    }
    // Effects are added only now, because a play's end can still be cut by a later one while the
    // log is being read.
    for (const Play& p : plays) {
        const std::vector<float>& fx = sounds.effects[p.effect];
        const bool busy = EffectMixOf(p.effect).rank == SeRank::kBusy;
        for (long i = p.start; i < std::min(p.end, total); ++i)
            sum[i] += fx[i - p.start] * se * (busy ? busyGain[i / kSamplesPerFrame] : 1.0f);
    }

    Render r;
    // Measured before limiting, to show how far the plain sum would go over.
    for (float v : sum) {
        r.rawPeak = std::max(r.rawPeak, std::fabs(v));
        r.rawOverThreshold += std::fabs(v) > SoftLimiter::kThreshold;
        r.rawOverFull += std::fabs(v) >= 1.0f;
    }
    r.mix.channels = 2;
    r.mix.samples.resize(sum.size() * 2);
    for (size_t i = 0; i < sum.size(); ++i) r.mix.samples[2 * i] = r.mix.samples[2 * i + 1] = sum[i];
    SoftLimiter limiter(r.mix.rate);
    for (size_t i = 0; i < sum.size(); ++i) {
        // Fed one frame at a time so that the gain can be read after each; the limiter carries its
        // state from call to call.
        limiter.Process(&r.mix.samples[2 * i], 1, 2);
        r.minGain = std::min(r.minGain, limiter.Gain());
        r.gainBelow += limiter.Gain() < 0.9f;
    }
    return r;
}

// EffectMargins searches the first half second of these for their loudest part, instead of
// measuring only their start.
bool IsJingle(int effect) {
    switch (effect) {
        case 14:  // Charged
        case 31:  // GetItem
        case 32:  // GetItem2
        case 33:  // Extend
        case 35:  // Result
            return true;
        default:
            return false;
    }
}

// This only adds a note to the margins table; the measuring is the same as for other effects, so
// their quiet start counts.
bool SwellsIn(int effect) {
    return effect == 34 /* ResultIn */ || effect == 40 /* En_FireBombFall */ || effect == 45 /* En_WindyGenerate */;
}

// Compares the limited mix of music and effect with the music alone around the same spot, in dB.
// The mix includes the music, so an effect that adds nothing comes out near 0, not far below it.
float EffectMarginDb(const std::vector<float>& music, long at, const std::vector<float>& effect, float musicGain,
                     float effectGain, float within) {
    const long n = static_cast<long>(music.size());
    if (n == 0) return 0.0f;
    // Wraps around the track in both directions; the extra + n handles negative positions: with n
    // = 10, -3 becomes 7.
    auto m = [&](long i) { return music[((i % n) + n) % n] * musicGain; };
    // In samples at 44100 Hz: a 50 ms window, 250 ms of music on each side of the spot, and 100 ms
    // for the limiter to settle.
    const long window = 44100 / 20, around = 44100 / 4, settle = 44100 / 10;
    const long span = static_cast<long>(within * 44100);
    double musicSum = 0;
    for (long i = at - around; i < at + around; ++i) musicSum += static_cast<double>(m(i)) * m(i);
    const float musicRms = static_cast<float>(std::sqrt(musicSum / (2 * around)));
    // The limiter runs over a little music first, as it would in the game.
    std::vector<float> mix(static_cast<size_t>(settle + span + window));
    for (long i = 0; i < static_cast<long>(mix.size()); ++i) {
        const long e = i - settle;
        // Index settle of the mix lines up with at in the music, and the effect's first sample
        // lands there.
        mix[i] = m(at - settle + i) + (e >= 0 && e < static_cast<long>(effect.size()) ? effect[e] * effectGain : 0.0f);
    }
    SoftLimiter limiter;
    limiter.Process(mix.data(), static_cast<int>(mix.size()), 1);
    double best = 0;
    // Moves the window in 10 ms steps and keeps the loudest. With within at 0 there is a single
    // window at the effect's start; with 0.5 there are 51, the last ending exactly at the end of
    // mix.
    for (long start = settle; start <= settle + span; start += 441) {
        double sum = 0;
        for (long i = start; i < start + window; ++i) sum += static_cast<double>(mix[i]) * mix[i];
        best = std::max(best, sum);
    }
    const float mixRms = static_cast<float>(std::sqrt(best / window));
    // Silent music would mean dividing by zero, so a fixed 60 dB stands for "far above".
    if (musicRms <= 1e-6f) return 60.0f;
    return 20.0f * std::log10(std::max(mixRms, 1e-9f) / musicRms);
}

std::vector<float> EffectMargins(const MixSounds& sounds, int effect, int bgmPercent, int sePercent) {
    const float bgm = MixerGain(bgmPercent), se = MixerGain(sePercent);
    std::vector<float> margins;
    for (int t = 0; t < static_cast<int>(sounds.tracks.size()); ++t) {
        if (t == 1) continue;  // the game-over music plays under no effect
        const std::vector<float>& music = sounds.tracks[t];
        // Tries a spot every 1.5 s, staying a second clear of both ends: a 10 s track gives six,
        // from 1 s to 8.5 s, and one of 2 s or less gives none.
        for (long at = 44100; at + 44100 < static_cast<long>(music.size()); at += 44100 * 3 / 2)
            margins.push_back(
                EffectMarginDb(music, at, sounds.effects[effect], bgm, se, IsJingle(effect) ? 0.5f : 0.0f));
    }
    // Callers read the median, the tenth percentile and the minimum by index, so the order
    // matters.
    std::sort(margins.begin(), margins.end());
    return margins;
}

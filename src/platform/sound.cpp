/*
 * Turns the game's requests for effects and music into calls on the audio device. Requests only
 * fill a small queue and set the wanted track; StepSound then advances the fade and the track in
 * plain state, and SoundOut brings the device into line with it. Keeping those two apart lets the
 * plain state be saved and restored while the device catches up at the next SoundOut. Effects pass
 * a gate that counts frames by calls of SoundOut, enforces restart gaps and lowers the volume of
 * busy effects.
 */
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio_device.h"
#include "platform/data_paths.h"
#include "platform/error_report.h"

namespace {

constexpr const char* kEffectNames[kSoundEffectCount] = {
    "Shot_A", "Shot_B", "Shot_C", "Shot_D", "Shot_E", "Shot_F", "Jump_A", "Jump_B", "Jump_C", "Land_A",
    "Land_C", "Reflect", "ShotDamage", "Hit", "Charged", "AngleMode", "ChangeShot", "Miss", "Fall", "Decide",
    "Cancel", "CursorMove", "Pause", "Burst_A", "Burst_B", "Burst_C", "Burst_D", "Burst_E", "Buble", "Pop",
    "Pop2", "GetItem", "GetItem2", "Extend", "ResultIn", "Result", "Bullet", "En_BombirdFall", "En_PotGenerate",
    "En_MineBurst", "En_FireBombFall", "En_SurpriBegin", "En_RollGenerate", "En_PenguinBegin", "En_YetiGenerate",
    "En_WindyGenerate",
};

struct Track {
    const char* name;
    bool looped;
};
constexpr Track kTracks[kMusicTrackCount] = {
    {"Title", true},     {"Gameover", false}, {"Battle_A", true}, {"Battle_A2", true},
    {"Battle_B", true},  {"Battle_B2", true}, {"Battle_1", true}, {"Battle_2", true},
    {"Battle_3", true},  {"Battle_4", true},  {"Battle_5", true},
};

struct PlayObject {
    bool active = false;
    int effect = -1;
    int asked = 0;    // requests this frame
    float sumX = 0;   // their x, for the mean
};

using R = SeRank;
// By effect number. Rapid fire, bounces and bullets are busy: short gaps would
// let them fill every frame, so they are thinned and ducked. A miss, the fall,
// items, an extra life and the charged shots must be heard over everything.
constexpr EffectMix kMix[kSoundEffectCount] = {
    {4, 2, R::kBusy},  {6, 2, R::kMustHear}, {6, 2, R::kMustHear}, {4, 2, R::kBusy},   // Shot_A..Shot_D
    {6, 2, R::kMustHear}, {4, 2, R::kBusy},                                            // Shot_E, Shot_F
    {4, 2, R::kPlain}, {4, 2, R::kPlain}, {4, 2, R::kPlain},                           // Jump_A..C
    {4, 2, R::kPlain}, {4, 2, R::kPlain},                                              // Land_A, Land_C
    {12, 1, R::kBusy}, {4, 2, R::kBusy},  {3, 3, R::kPlain},                           // Reflect, ShotDamage, Hit
    {10, 2, R::kMustHear}, {4, 1, R::kPlain}, {4, 1, R::kPlain},                       // Charged, AngleMode, ChangeShot
    {2, 2, R::kMustHear}, {2, 2, R::kMustHear},                                        // Miss, Fall
    {2, 2, R::kPlain}, {2, 2, R::kPlain}, {2, 2, R::kPlain}, {2, 1, R::kPlain},        // Decide..Pause
    {3, 3, R::kPlain}, {3, 3, R::kPlain}, {3, 3, R::kPlain}, {3, 3, R::kPlain},        // Burst_A..D
    {3, 3, R::kPlain}, {4, 2, R::kBusy},  {3, 2, R::kPlain}, {3, 2, R::kPlain},        // Burst_E, Buble, Pop, Pop2
    {4, 2, R::kMustHear}, {4, 2, R::kMustHear}, {4, 2, R::kMustHear},                  // GetItem, GetItem2, Extend
    {2, 2, R::kPlain}, {2, 3, R::kPlain}, {4, 2, R::kBusy},                            // ResultIn, Result, Bullet
    {4, 2, R::kPlain}, {4, 2, R::kPlain}, {4, 2, R::kPlain}, {4, 2, R::kPlain},        // En_BombirdFall..En_FireBombFall
    {4, 2, R::kPlain}, {4, 2, R::kPlain}, {4, 2, R::kPlain}, {4, 2, R::kPlain},        // En_SurpriBegin..En_YetiGenerate
    {4, 2, R::kPlain},                                                                 // En_WindyGenerate
};

int seHandles[kSoundEffectCount];
bool effectsLoaded = false;
// Track numbers index kTracks and -1 stands for no music; a request for -1 fades out to silence.
int currentTrack = -1;
int musicHandle = -1;
int requestedTrack = -1;
int fadeCounter = 0;
// What the device plays and the fade step it was last set to: the machine's side.
int playingTrack = -1;
int fadeLevel = 0;
int bgmVolume = 255;
int seVolume = 255;
PlayObject seRequests[kSeRequestSize];
int seRequestCount = 0;
EffectGate gate;
float appliedBusyGain = 1.0f;
std::function<void(const char*, int)> soundLog;

}  // namespace

const char* SoundEffectName(int effect) {
    return effect >= 0 && effect < kSoundEffectCount ? kEffectNames[effect] : "";
}
const char* MusicTrackName(int track) { return track >= 0 && track < kMusicTrackCount ? kTracks[track].name : ""; }
bool MusicTrackLooped(int track) { return track >= 0 && track < kMusicTrackCount && kTracks[track].looped; }

EffectMix EffectMixOf(int effect) {
    return effect >= 0 && effect < kSoundEffectCount ? kMix[effect] : EffectMix{0, 1, SeRank::kPlain};
}

void EffectGate::Reset() {
    frame = 0;
    for (int& f : lastStart) f = -1000;
    for (uint8_t& n : busyStarts) n = 0;
    crowd = 0;
    duckFrom = -1000;
    busyGain = 1.0f;
}

// Busy effects are scaled by two factors. The duck stays at kDuckGain for kDuckHold frames after a
// must-hear effect, then climbs in a straight line to 1 over kDuckRelease frames. Crowding above
// kCalm lowers the gain by a square root, so four times kCalm starts gives one half, but not below
// kMinCrowd; that floor applies before the duck is multiplied in.
void EffectGate::Settle() {
    const int since = frame - duckFrom;
    float duck = 1.0f;
    if (since <= kDuckHold) duck = kDuckGain;
    else if (since <= kDuckHold + kDuckRelease)
        duck = kDuckGain + (1.0f - kDuckGain) * static_cast<float>(since - kDuckHold) / kDuckRelease;
    const float crowded = crowd > kCalm ? std::sqrt(static_cast<float>(kCalm) / crowd) : 1.0f;
    busyGain = duck * std::max(crowded, kMinCrowd);
}

void EffectGate::BeginFrame() {
    ++frame;
    // busyStarts is a ring of counts per frame and crowd is their sum, so the slot about to be
    // reused must be taken off crowd before it is cleared.
    uint8_t& slot = busyStarts[frame % kWindow];
    crowd -= slot;  // the frame kWindow ago leaves the window
    slot = 0;
    Settle();
}

// True also records the start, so call it only for an effect about to be played. A refused request
// leaves lastStart alone and does not prolong the gap: with a gap of 4, a start on frame 10 blocks
// frames 11 to 13 and 14 passes.
bool EffectGate::Admit(int effect) {
    if (effect < 0 || effect >= kSoundEffectCount) return false;
    if (frame - lastStart[effect] < kMix[effect].gap) return false;
    lastStart[effect] = frame;
    if (kMix[effect].rank == SeRank::kMustHear) duckFrom = frame;  // the effect that ducks starts now
    if (kMix[effect].rank == SeRank::kBusy) {
        ++busyStarts[frame % kWindow];
        ++crowd;
    }
    Settle();
    return true;
}

float EffectPan(float x) {
    const float p = (x - kSeCentreX) / kSeCentreX;
    return kMaxPan * std::clamp(p, -1.0f, 1.0f);
}

// A balance, not a constant-power pan: the near side stays at 1 and only the far side drops, so
// the centre plays at full gain on both.
void PanGains(float pan, float& left, float& right) {
    pan = std::clamp(pan, -kMaxPan, kMaxPan);
    left = pan > 0 ? 1.0f - pan : 1.0f;
    right = pan < 0 ? 1.0f + pan : 1.0f;
}

int PlatformVolume(int percent) { return static_cast<int>(percent * 255.0 / 100.0); }

void LoadSoundEffects() {
    for (int i = 0; i < kSoundEffectCount; ++i)
        seHandles[i] = Audio::LoadEffect(DataPath(std::string("se/") + kEffectNames[i] + ".wav"), kMix[i].voices);
    effectsLoaded = true;
}

void ApplyVolumes(int bgmPercent, int sePercent) {
    bgmVolume = PlatformVolume(bgmPercent);
    seVolume = PlatformVolume(sePercent);
    if (currentTrack >= 0 && Audio::MusicPlaying(musicHandle)) Audio::SetMusicVolume(musicHandle, bgmVolume);
    // Busy effects keep the current duck here, or a settings change during one would bring them
    // back to full volume.
    if (effectsLoaded)
        for (int e = 0; e < kSoundEffectCount; ++e)
            Audio::SetEffectVolume(seHandles[e], kMix[e].rank == SeRank::kBusy ? static_cast<int>(seVolume * appliedBusyGain) : seVolume);
}

void RequestSe(int effect, float x) {
    if (!(x == x)) x = kSeCentreX;  // NaN
    for (int i = 0; i < seRequestCount; ++i) {
        if (seRequests[i].effect == effect) {
            // Asked for twice in a frame: it plays once, between the two.
            ++seRequests[i].asked;
            seRequests[i].sumX += x;
            return;
        }
    }
    // A full queue drops new effects, while repeats of queued ones were already merged above. The
    // effect number itself is checked later, in SoundOut.
    if (seRequestCount >= kSeRequestSize) return;
    seRequests[seRequestCount] = {true, effect, 1, x};
    ++seRequestCount;
}

// Only notes the wish: the fade counter starts over from 0 with each request, and the old track
// remains current until StepSound has counted it out.
void RequestBgm(int track) {
    requestedTrack = track;
    fadeCounter = 0;
}

void ClearSeRequests() { seRequestCount = 0; }

void PlayEffectNow(int effect) {
    if (effect < 0 || effect >= kSoundEffectCount) return;
    // A late effect keeps the same restart gaps and voices as every other.
    if (!gate.Admit(effect)) return;
    if (effectsLoaded) Audio::PlayEffect(seHandles[effect]);
    if (soundLog) soundLog("se", effect);
}

// After a request, the calls see the counter at 0 to 100, and the 101st makes the new track
// current. fadeLevel takes the value from before the increment, so the first step still plays at
// full volume.
void StepSound() {
    if (currentTrack == requestedTrack) return;
    fadeLevel = fadeCounter;
    if (fadeCounter == 100) currentTrack = requestedTrack;
    ++fadeCounter;
}

void SoundOut() {
    if (playingTrack != currentTrack) {
        // The track changed in the logic (or a rollback put another one back): follow it.
        Audio::FreeMusic(musicHandle);
        musicHandle = -1;
        playingTrack = currentTrack;
        if (currentTrack >= 0 && currentTrack < kMusicTrackCount) {
            musicHandle = Audio::LoadMusic(DataPath(std::string("bgm/") + kTracks[currentTrack].name + ".wav"));
            Audio::PlayMusic(musicHandle, kTracks[currentTrack].looped);
            Audio::SetMusicVolume(musicHandle, bgmVolume);
            if (soundLog) soundLog("bgm", currentTrack);
        }
    } else if (currentTrack != requestedTrack && currentTrack >= 0 && Audio::MusicPlaying(musicHandle)) {
        // With bgmVolume 255 and fadeLevel 40 this sets 153; a new track starts above at full
        // volume, with no fade-in.
        Audio::SetMusicVolume(musicHandle, bgmVolume * (100 - fadeLevel) / 100);
    }
    // Runs even without requests, so that gaps, the crowd window and the duck keep time. It must
    // come before Admit, which files busy starts under the new frame's slot.
    gate.BeginFrame();
    // The queue is left as it is: until ClearSeRequests empties it, the next SoundOut offers the
    // same requests again.
    for (int i = 0; i < seRequestCount; ++i) {
        int effect = seRequests[i].effect;
        if (effect < 0 || effect >= kSoundEffectCount) {
            ErrorReport(true, "er");
            continue;
        }
        if (!gate.Admit(effect)) continue;
        if (effectsLoaded) Audio::PlayEffect(seHandles[effect], EffectPan(SeRequestX(i)));
        if (soundLog) soundLog("se", effect);
    }
    // The busy effects follow the duck, those sounding included.
    if (effectsLoaded && gate.BusyGain() != appliedBusyGain) {
        appliedBusyGain = gate.BusyGain();
        for (int e = 0; e < kSoundEffectCount; ++e)
            if (kMix[e].rank == SeRank::kBusy)
                Audio::SetEffectVolume(seHandles[e], static_cast<int>(seVolume * appliedBusyGain));
    }
}

void UpdateSound() {
    StepSound();
    SoundOut();
}

int CurrentTrack() { return currentTrack; }
int RequestedTrack() { return requestedTrack; }
int FadeCounter() { return fadeCounter; }
int SeRequestCount() { return seRequestCount; }
int SeRequestAt(int index) { return seRequests[index].effect; }
// The mean position of the merged requests; entries put back by RestoreSoundState have asked at 0
// and play at the centre.
float SeRequestX(int index) {
    const PlayObject& r = seRequests[index];
    return r.asked > 0 ? r.sumX / static_cast<float>(r.asked) : kSeCentreX;
}
void SetSoundLog(std::function<void(const char*, int)> log) { soundLog = std::move(log); }

// Saves the logic's side only. The device's track, the gate, the volumes and the positions of
// requests stay out, and after a restore SoundOut reloads music only if the track differs from the
// one playing.
void SaveSoundState(SoundState& into) {
    into.currentTrack = currentTrack;
    into.requestedTrack = requestedTrack;
    into.fadeCounter = fadeCounter;
    into.fadeLevel = fadeLevel;
    into.seRequestCount = seRequestCount;
    for (int i = 0; i < seRequestCount; ++i) into.seRequests[i] = seRequests[i].effect;
}

void RestoreSoundState(const SoundState& from) {
    currentTrack = from.currentTrack;
    requestedTrack = from.requestedTrack;
    fadeCounter = from.fadeCounter;
    fadeLevel = from.fadeLevel;
    seRequestCount = from.seRequestCount;
    for (int i = 0; i < seRequestCount; ++i) seRequests[i] = PlayObject{true, from.seRequests[i]};
}

// Drops music and requests but keeps volumes and loaded effects. appliedBusyGain is left too: the
// gate is back at 1, so the next SoundOut sees any difference and sets the busy effects again.
void ResetSound() {
    Audio::FreeMusic(musicHandle);
    musicHandle = -1;
    playingTrack = -1;
    fadeLevel = 0;
    currentTrack = -1;
    requestedTrack = -1;
    fadeCounter = 0;
    seRequestCount = 0;
    gate.Reset();
}

void RestoreMusic(int current, int requested, int fade) {
    // Replays: the music as the recorded game heard it, mid-fade included, without a log line.
    Audio::FreeMusic(musicHandle);
    musicHandle = -1;
    currentTrack = current >= 0 && current < kMusicTrackCount ? current : -1;
    requestedTrack = requested >= -1 && requested < kMusicTrackCount ? requested : -1;
    fadeCounter = fade >= 0 ? fade : 0;
    fadeLevel = fadeCounter;
    // Marks the track as already playing, so the next SoundOut neither loads it again nor logs it.
    playingTrack = currentTrack;
    if (currentTrack < 0) return;
    musicHandle = Audio::LoadMusic(DataPath(std::string("bgm/") + kTracks[currentTrack].name + ".wav"));
    Audio::PlayMusic(musicHandle, kTracks[currentTrack].looped);
    Audio::SetMusicVolume(musicHandle, currentTrack != requestedTrack && fadeCounter <= 100 ? bgmVolume * (100 - fadeCounter) / 100 : bgmVolume);
}

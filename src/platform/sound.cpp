#include "platform/sound.h"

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
};

int seHandles[kSoundEffectCount];
bool effectsLoaded = false;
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
std::function<void(const char*, int)> soundLog;

}  // namespace

const char* SoundEffectName(int effect) {
    return effect >= 0 && effect < kSoundEffectCount ? kEffectNames[effect] : "";
}
const char* MusicTrackName(int track) { return track >= 0 && track < kMusicTrackCount ? kTracks[track].name : ""; }
bool MusicTrackLooped(int track) { return track >= 0 && track < kMusicTrackCount && kTracks[track].looped; }

int PlatformVolume(int percent) { return static_cast<int>(percent * 255.0 / 100.0); }

void LoadSoundEffects() {
    for (int i = 0; i < kSoundEffectCount; ++i)
        seHandles[i] = Audio::LoadEffect(DataPath(std::string("se/") + kEffectNames[i] + ".wav"));
    effectsLoaded = true;
}

void ApplyVolumes(int bgmPercent, int sePercent) {
    bgmVolume = PlatformVolume(bgmPercent);
    seVolume = PlatformVolume(sePercent);
    if (currentTrack >= 0 && Audio::MusicPlaying(musicHandle)) Audio::SetMusicVolume(musicHandle, bgmVolume);
    if (effectsLoaded)
        for (int handle : seHandles) Audio::SetEffectVolume(handle, seVolume);
}

void RequestSe(int effect) {
    for (int i = 0; i < seRequestCount; ++i)
        if (seRequests[i].effect == effect) return;
    if (seRequestCount >= kSeRequestSize) return;
    seRequests[seRequestCount].active = true;
    seRequests[seRequestCount].effect = effect;
    ++seRequestCount;
}

void RequestBgm(int track) {
    requestedTrack = track;
    fadeCounter = 0;
}

void ClearSeRequests() { seRequestCount = 0; }

void PlayEffectNow(int effect) {
    if (effect < 0 || effect >= kSoundEffectCount) return;
    if (effectsLoaded) Audio::PlayEffect(seHandles[effect]);
    if (soundLog) soundLog("se", effect);
}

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
        Audio::SetMusicVolume(musicHandle, bgmVolume * (100 - fadeLevel) / 100);
    }
    for (int i = 0; i < seRequestCount; ++i) {
        int effect = seRequests[i].effect;
        if (effect < 0 || effect >= kSoundEffectCount) {
            ErrorReport(true, "er");
            continue;
        }
        if (effectsLoaded) Audio::PlayEffect(seHandles[effect]);
        if (soundLog) soundLog("se", effect);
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
void SetSoundLog(std::function<void(const char*, int)> log) { soundLog = std::move(log); }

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

void ResetSound() {
    Audio::FreeMusic(musicHandle);
    musicHandle = -1;
    playingTrack = -1;
    fadeLevel = 0;
    currentTrack = -1;
    requestedTrack = -1;
    fadeCounter = 0;
    seRequestCount = 0;
}

void RestoreMusic(int current, int requested, int fade) {
    // Replays: the music as the recorded game heard it, mid-fade included, without a log line.
    Audio::FreeMusic(musicHandle);
    musicHandle = -1;
    currentTrack = current >= 0 && current < kMusicTrackCount ? current : -1;
    requestedTrack = requested >= -1 && requested < kMusicTrackCount ? requested : -1;
    fadeCounter = fade >= 0 ? fade : 0;
    fadeLevel = fadeCounter;
    playingTrack = currentTrack;
    if (currentTrack < 0) return;
    musicHandle = Audio::LoadMusic(DataPath(std::string("bgm/") + kTracks[currentTrack].name + ".wav"));
    Audio::PlayMusic(musicHandle, kTracks[currentTrack].looped);
    Audio::SetMusicVolume(musicHandle, currentTrack != requestedTrack && fadeCounter <= 100 ? bgmVolume * (100 - fadeCounter) / 100 : bgmVolume);
}

#pragma once
#include <functional>

// Game code never plays a sound itself: it asks for an effect by number
// (RequestSe) or a music track by number (RequestBgm) during the frame, and
// once per frame the music fades and switches and each effect asked for
// plays, at most once.

constexpr int kSoundEffectCount = 46;
constexpr int kMusicTrackCount = 11;
constexpr int kSeRequestSize = 2048;

// File names under se/ and bgm/ (without the folder and ".wav").
const char* SoundEffectName(int effect);
const char* MusicTrackName(int track);
bool MusicTrackLooped(int track);

void LoadSoundEffects();
// Volumes in percent (0..100) from the game state; remembered for the music fade.
void ApplyVolumes(int bgmPercent, int sePercent);
// 0..100 percent to the platform's 0..255, truncated.
int PlatformVolume(int percent);

void RequestSe(int effect);
void RequestBgm(int track);

// Main loop only. StepSound is the logic's part (the fade and which track is
// current); SoundOut the picture step's (the device follows, effects play and
// are logged). UpdateSound is both.
void ClearSeRequests();
void StepSound();
void SoundOut();
void UpdateSound();
// Plays an effect at once, outside any frame's requests (online play: an effect
// of a frame that was corrected after it was shown). Changes no game state.
void PlayEffectNow(int effect);

// For the state lines, the audio log and tests.
int CurrentTrack();
int RequestedTrack();
int FadeCounter();
int SeRequestCount();
int SeRequestAt(int index);
// Called for every effect played ("se") and track started ("bgm").
void SetSoundLog(std::function<void(const char* what, int number)> log);
// Forgets the music state and the requests (tests).
void ResetSound();
// Snapshots: the requests and the music's state (the device follows at the
// next SoundOut). Effects asked for before the frame ended are kept.
struct SoundState {
    int currentTrack = -1;
    int requestedTrack = -1;
    int fadeCounter = 0;
    int fadeLevel = 0;
    int seRequestCount = 0;
    int seRequests[kSeRequestSize];
};
void SaveSoundState(SoundState& into);
void RestoreSoundState(const SoundState& from);
// Replays: puts the music state where a recording found it and plays that track.
void RestoreMusic(int current, int requested, int fade);

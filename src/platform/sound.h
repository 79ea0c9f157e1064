#pragma once
#include <cstdint>
#include <functional>

// Game code never plays a sound itself: it asks for an effect by number
// (RequestSe) or a music track by number (RequestBgm) during the frame, and
// once per frame the music fades and switches and each effect asked for
// plays, at most once. Where the game knows where a sound happens it passes
// the field x (0..800), and the effect is panned gently towards that side.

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

constexpr float kSeCentreX = 400.0f;
void RequestSe(int effect, float x = kSeCentreX);
void RequestBgm(int track);

// Main loop only. StepSound is the logic's part (the fade and which track is
// current); SoundOut the picture step's (the device follows, effects play and
// are logged). UpdateSound is both.
void ClearSeRequests();
void StepSound();
void SoundOut();
void UpdateSound();

// The mix's rules for each effect. They decide only what is heard: the
// simulation never sees them. A restart sooner than `gap` frames after the
// effect's last start is dropped (and not logged, as it is not played);
// `voices` may sound at once; a must-hear effect ducks the busy ones under it.
enum class SeRank : uint8_t { kBusy, kPlain, kMustHear };
struct EffectMix {
    uint8_t gap;
    uint8_t voices;
    SeRank rank;
};
EffectMix EffectMixOf(int effect);

// Which requests sound and how loud the busy effects sit, frame by frame.
// Deterministic: the game's mixer and the offline render (tools/sound) run the
// same one over the same plays.
class EffectGate {
public:
    static constexpr float kDuckGain = 0.45f;  // about -7 dB under a must-hear effect
    static constexpr int kDuckHold = 30;       // frames at the ducked level after its start
    static constexpr int kDuckRelease = 15;    // frames back up to 1
    // The busy effects also come down as they crowd: past kCalm starts in the
    // last kWindow frames, by the square root of how many more (their summed
    // power then stays about where kCalm puts it), to no lower than kMinCrowd.
    static constexpr int kWindow = 30;
    static constexpr int kCalm = 2;
    static constexpr float kMinCrowd = 0.4f;

    EffectGate() { Reset(); }
    void Reset();
    // Starts the next frame (the duck moves on).
    void BeginFrame();
    // Whether `effect` may start this frame; when it may, it counts as started.
    bool Admit(int effect);
    // The gain on the busy effects this frame.
    float BusyGain() const { return busyGain; }

private:
    int frame = 0;
    int lastStart[kSoundEffectCount];
    int duckFrom = -1000;  // the frame the last must-hear effect started
    uint8_t busyStarts[kWindow];  // by frame % kWindow
    int crowd = 0;                // their sum
    float busyGain = 1.0f;
    void Settle();
};

// The gentle pan for a field x: -kMaxPan at the left edge .. kMaxPan at the right.
constexpr float kMaxPan = 0.35f;
float EffectPan(float x);
// Channel gains for a pan, centre 1 on both: the far side comes down, never off.
void PanGains(float pan, float& left, float& right);

// For the state lines, the audio log and tests.
int CurrentTrack();
int RequestedTrack();
int FadeCounter();
int SeRequestCount();
int SeRequestAt(int index);
float SeRequestX(int index);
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

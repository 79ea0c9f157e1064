#pragma once
#include <cstdint>
#include <string>

// The mixer behind the game's sound: effects decoded into memory, each able to
// sound as many times at once as it was loaded with voices, and one music
// stream read from its file.
// Without an audio device everything here quietly does nothing.
namespace Audio {

// The rate the sound files are written in; opening the mixer at it avoids resampling.
constexpr int kMixRate = 44100;

// Opens the mixer in 32-bit float at kMixRate, stereo, with a soft limiter on
// the final mix (SoftLimiter). false when there is no usable device: the game
// then runs silent.
bool Open();
void Close();
bool IsOpen();
// Sample frames that have passed through the final mix since Open (the audio
// thread counts them), to line a capture up with the game's frames.
uint64_t MixedFrames();

int LoadEffect(const std::string& path, int voices = 3);  // handle or -1
// pan -1 (left) .. 1 (right), through PanGains: centre leaves both sides whole.
void PlayEffect(int handle, float pan = 0.0f);
void SetEffectVolume(int handle, int volume255);

int LoadMusic(const std::string& path);   // handle or -1
void PlayMusic(int handle, bool looped);
void FreeMusic(int handle);               // stops it first
bool MusicPlaying(int handle);
void SetMusicVolume(int handle, int volume255);

}  // namespace Audio

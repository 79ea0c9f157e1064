#pragma once
#include <string>

// The mixer behind the game's sound: effects decoded into memory, each able to
// sound up to three times at once, and one music stream read from its file.
// Without an audio device everything here quietly does nothing.
namespace Audio {

bool Open();   // false when there is no usable device: the game then runs silent
void Close();
bool IsOpen();

int LoadEffect(const std::string& path);  // handle or -1
void PlayEffect(int handle);
void SetEffectVolume(int handle, int volume255);

int LoadMusic(const std::string& path);   // handle or -1
void PlayMusic(int handle, bool looped);
void FreeMusic(int handle);               // stops it first
bool MusicPlaying(int handle);
void SetMusicVolume(int handle, int volume255);

}  // namespace Audio

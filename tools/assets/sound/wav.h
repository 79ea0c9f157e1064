#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Every sound file shares this rate so the game can open the mixer at it and
// nothing is resampled.
inline constexpr int kSoundRate = 44100;

// Converts float samples (nominally -1..1) to 16-bit, rounding and clamping.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

// 16-bit PCM RIFF/WAVE, mono or stereo (samples interleaved): "fmt " then
// "data", no other chunk.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, int channels = 1);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reader for the tests and tools: accepts 16-bit PCM mono or stereo (stereo is
// averaged). Returns false with a reason for anything else.
struct WavInfo {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // mono
};
bool DecodeWav(const std::vector<uint8_t>& bytes, WavInfo& out, std::string& error);
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

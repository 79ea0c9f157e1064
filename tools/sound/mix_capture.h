#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A recording of the final mix: what SDL's disk audio driver writes (raw,
// interleaved, 32-bit float as the game opens the mixer, or 16-bit from older
// builds), or what MixRender makes offline.
struct Capture {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;  // interleaved, full scale ±1

    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

enum class RawFormat { Float32, Signed16 };
bool ReadRawCapture(const std::string& path, RawFormat format, int channels, Capture& out, std::string& error);
// 16-bit PCM WAV of the capture (clamped), for listening and spectrograms.
bool WriteCaptureWav(const std::string& path, const Capture& c, std::string& error);

// Levels of frames [from, to) of a capture. A sample counts as full scale when
// it would be written as -32768 or 32767 in 16 bits.
struct Levels {
    double seconds = 0;
    float peak = 0;
    float rms = 0;           // over all channels
    long fullScale = 0;      // samples at full scale
    long worstSecond = 0;    // the most full-scale samples in one second
};
Levels Measure(const Capture& c, size_t from, size_t to);
bool IsFullScale(float v);

// RMS of the mono sum (channels averaged) of frames [from, from + frames),
// clamped to the capture.
float WindowRms(const Capture& c, long from, long frames);

/*
 * Reads raw captures into float samples, writes them out as 16-bit WAV and measures their level.
 * Samples are interleaved, so frame f of channel ch sits at f * channels + ch, and the loops here
 * rely on the capture holding whole frames. Measure treats each channel's sample separately, while
 * WindowRms folds the channels together first.
 */
#include "mix_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The upper limit is where the rounding in WriteCaptureWav reaches 32767: 32766.5 rounds up to it.
bool IsFullScale(float v) { return v >= 32766.5f / 32768.0f || v <= -1.0f; }

bool ReadRawCapture(const std::string& path, RawFormat format, int channels, Capture& out, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    out.channels = channels;
    out.samples.clear();
    if (format == RawFormat::Float32) {
        // The division drops bytes at the end that do not make a whole sample.
        out.samples.resize(bytes.size() / 4);
        std::memcpy(out.samples.data(), bytes.data(), out.samples.size() * 4);
    } else {
        out.samples.resize(bytes.size() / 2);
        for (size_t i = 0; i < out.samples.size(); ++i) {
            int16_t v;
            // Copied rather than cast, as the byte buffer promises no alignment for int16_t.
            std::memcpy(&v, &bytes[2 * i], 2);
            out.samples[i] = v / 32768.0f;
        }
    }
    // Cuts an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, or 2 frames, so 4
    // samples stay.
    out.samples.resize(out.Frames() * channels);
    return true;
}

bool WriteCaptureWav(const std::string& path, const Capture& c, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t data = static_cast<uint32_t>(c.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // 36 is the rest of the header that follows this field: 4 + 8 + 16 + 8 bytes.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(c.channels));
    u32(static_cast<uint32_t>(c.rate));
    u32(static_cast<uint32_t>(c.rate * c.channels * 2));
    u16(static_cast<uint16_t>(c.channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float v : c.samples) {
        const float s = std::round(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
        // The second clamp is for +1.0, which scales to 32768 and does not fit in 16 bits; it
        // becomes 32767, while -1.0 fits as -32768.
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f))));
    }
    const bool ok = std::fclose(f) == 0;
    if (!ok) error = "cannot write " + path;
    return ok;
}

Levels Measure(const Capture& c, size_t from, size_t to) {
    Levels l;
    to = std::min(to, c.Frames());
    // An empty range, or one that starts past the end, gives levels of all zeros.
    if (from >= to || c.channels <= 0) return l;
    double sum = 0;
    long second = 0;
    size_t secondStart = from;
    for (size_t f = from; f < to; ++f) {
        // Seconds are back-to-back blocks counted from the start of the range, not a sliding
        // window. At 44100 Hz the first block is frames 0 to 44099 and frame 44100 opens the next.
        if (f - secondStart >= static_cast<size_t>(c.rate)) {
            l.worstSecond = std::max(l.worstSecond, second);
            second = 0;
            secondStart = f;
        }
        for (int ch = 0; ch < c.channels; ++ch) {
            const float v = c.samples[f * c.channels + ch];
            l.peak = std::max(l.peak, std::fabs(v));
            sum += static_cast<double>(v) * v;
            if (IsFullScale(v)) {
                ++l.fullScale;
                ++second;
            }
        }
    }
    // The last block is often shorter than a second and never reaches the check in the loop, so it
    // is compared here.
    l.worstSecond = std::max(l.worstSecond, second);
    l.seconds = static_cast<double>(to - from) / c.rate;
    l.rms = static_cast<float>(std::sqrt(sum / (static_cast<double>(to - from) * c.channels)));
    return l;
}

float WindowRms(const Capture& c, long from, long frames) {
    const long total = static_cast<long>(c.Frames());
    const long a = std::clamp(from, 0L, total), b = std::clamp(from + frames, 0L, total);
    if (b <= a) return 0;
    double sum = 0;
    for (long f = a; f < b; ++f) {
        double m = 0;
        for (int ch = 0; ch < c.channels; ++ch) m += c.samples[f * c.channels + ch];
        // Averaging before squaring lets opposite channels cancel: 0.5 and -0.5 give 0 here, where
        // Measure would give an RMS of 0.5.
        m /= c.channels;
        sum += m * m;
    }
    // Divides by the frames really read, so a window cut off by the end of the capture is not made
    // to look quieter.
    return static_cast<float>(std::sqrt(sum / (b - a)));
}

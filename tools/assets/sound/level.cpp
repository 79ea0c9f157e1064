/*
 * Measures sample buffers and reshapes them in place. LevelTo takes its gain from LoudestWindowRms
 * and Peak, while TrimTail sets its limit relative to Peak, so scaling the buffer beforehand
 * barely moves the cut. An empty buffer passes through every function unchanged.
 */
#include "sound/level.h"

#include <algorithm>
#include <cmath>

#include "sound/wav.h"

float LoudestWindowRms(const std::vector<float>& s, int window) {
    if (s.empty()) return 0.0f;
    const size_t w = std::min(s.size(), static_cast<size_t>(window));
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        // Dropping the sample that leaves the window keeps sum current without adding up each
        // window afresh.
        if (i >= w) sum -= static_cast<double>(s[i - w]) * s[i - w];
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(best, 0.0) / w));
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

void LevelTo(std::vector<float>& s, float loudness, float ceiling) {
    const float rms = LoudestWindowRms(s, kSoundRate / 20);
    const float peak = Peak(s);
    if (rms <= 0 || peak <= 0) return;
    float gain = loudness / rms;
    // With RMS 0.1, peak 0.5, loudness 0.2 and ceiling 0.6, the gain of 2 would lift the peak to
    // 1.0, so it becomes 1.2.
    if (peak * gain > ceiling) gain = ceiling / peak;
    for (float& v : s) v *= gain;
}

void TrimTail(std::vector<float>& s, float threshold) {
    const float limit = Peak(s) * threshold;
    // A silent buffer has a limit of 0 and is trimmed to nothing.
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) <= limit) --end;
    s.resize(end);
}

void FadeEdges(std::vector<float>& s, int fadeIn, int fadeOut) {
    const size_t n = s.size();
    // The outermost samples become exactly 0; in a short buffer the two ramps overlap and
    // multiply.
    for (size_t i = 0; i < n && i < static_cast<size_t>(fadeIn); ++i) s[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < n && i < static_cast<size_t>(fadeOut); ++i)
        s[n - 1 - i] *= static_cast<float>(i) / fadeOut;
}

void RemoveDc(std::vector<float>& s) {
    if (s.empty()) return;
    constexpr double kPi = 3.14159265358979323846;
    const double r = std::exp(-2.0 * kPi * 20.0 / kSoundRate);
    double lastIn = 0, lastOut = 0, sum = 0;
    for (float& v : s) {
        const double out = v - lastIn + r * lastOut;
        lastIn = v;
        lastOut = out;
        v = static_cast<float>(out);
        sum += out;
    }
    const float mean = static_cast<float>(sum / static_cast<double>(s.size()));
    for (float& v : s) v -= mean;
}

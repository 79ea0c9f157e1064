/*
 * Scales each frame by one smoothed gain shared by its channels, then bends what still exceeds the
 * knee; the gain carries over between calls of Process.
 */
#include "platform/soft_limiter.h"

#include <algorithm>
#include <cmath>

SoftLimiter::SoftLimiter(int rate) {
    const float r = static_cast<float>(std::max(rate, 1));
    attack = 1.0f - std::exp(-1.0f / (0.001f * r));
    release = 1.0f - std::exp(-1.0f / (0.25f * r));
}

float SoftLimiter::Clip(float v) {
    const float a = std::fabs(v);
    if (a <= kKnee) return v;
    constexpr float room = kCeiling - kKnee;
    // The slope is 1 at the knee, so the curve joins without a corner: 1.0 becomes 0.8 + 0.15 *
    // tanh(0.2 / 0.15), about 0.93.
    const float bent = kKnee + room * std::tanh((a - kKnee) / room);
    return v < 0 ? -bent : bent;
}

void SoftLimiter::Process(float* samples, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<long>(f) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        // The gain that would put this frame's peak on the threshold.
        const float wanted = peak > kThreshold ? kThreshold / peak : 1.0f;
        // The gain closes only part of the distance per frame, so the start of a peak can still
        // pass the threshold and Clip has to hold it.
        if (wanted < gain) gain += (wanted - gain) * attack;
        else gain += (wanted - gain) * release;
        for (int c = 0; c < channels; ++c) frame[c] = Clip(frame[c] * gain);
    }
}

#pragma once

// The last stage of the mix. The music and the effects are mastered with room
// for the busiest moments, so this only meets the rare peak: a gain that dips
// quickly when the sum goes over the threshold and recovers slowly (no pumping
// on ordinary passages), followed by a smooth soft clip that approaches the
// ceiling but never passes it. No look-ahead, no allocation: it runs in the
// audio callback.
class SoftLimiter {
public:
    static constexpr float kThreshold = 0.80f;  // the gain comes down above this
    static constexpr float kKnee = 0.80f;       // the soft clip bends from here
    static constexpr float kCeiling = 0.95f;    // about -0.4 dBFS, never passed

    explicit SoftLimiter(int rate = 44100);

    // Limits interleaved samples in place (frames × channels, channels linked).
    void Process(float* samples, int frames, int channels);
    // The soft clip alone: the identity up to the knee, then a tanh bend.
    static float Clip(float v);

    float Gain() const { return gain; }
    void Reset() { gain = 1.0f; }

private:
    float attack;   // per-sample step towards a lower gain (about 1 ms)
    float release;  // per-sample step back towards 1 (about 250 ms)
    float gain = 1.0f;
};

#pragma once
#include <cstdint>
#include <string_view>

// Our own generator (xorshift32) so the output never depends on the C library.
class SoundRng {
public:
    explicit SoundRng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1].
    float Signed() { return static_cast<float>(Next() >> 8) / 8388607.5f - 1.0f; }

private:
    uint32_t state_;
};

// FNV-1a, to give every effect its own fixed seed from its name.
inline uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

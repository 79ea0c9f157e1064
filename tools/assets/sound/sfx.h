#pragma once
#include <cstdint>
#include <vector>

// One effect in the manner of the classic game-effect generators. Values are
// 0..1 unless marked (±: -1..1); times are in seconds (more readable than the
// generator's squared stage lengths).
enum class Wave { Square, Saw, Sine, Noise, Triangle };

struct SfxParams {
    Wave wave = Wave::Square;
    float base = 0.3f;        // start pitch: 3528·(base² + 0.001) Hz
    float limit = 0.0f;       // pitch falling below this stops the sound
    float slide = 0.0f;       // ± pitch slide
    float dslide = 0.0f;      // ± change of the slide
    float duty = 0.0f;        // square duty 50 % at 0, towards 0 % at 1
    float dutySweep = 0.0f;   // ±
    float vibDepth = 0.0f;
    float vibSpeed = 0.0f;
    float arpMod = 0.0f;      // ± one pitch jump: up when positive
    float arpAt = 0.0f;       // s until the jump (0 = none)
    float repeatEvery = 0.0f; // s between pitch/duty/arpeggio restarts (0 = none)
    float attack = 0.0f;      // s
    float sustain = 0.2f;     // s, louder by punch at its start
    float punch = 0.0f;
    float decay = 0.3f;       // s
    float lpf = 1.0f;         // low-pass cutoff (1 = off)
    float lpfSweep = 0.0f;    // ±
    float lpfRes = 0.0f;
    float hpf = 0.0f;         // high-pass cutoff (0 = off)
    float hpfSweep = 0.0f;    // ±
    float flangerOff = 0.0f;  // ±
    float flangerSweep = 0.0f;  // ±
};

// Renders at kSoundRate; the result is not yet levelled.
std::vector<float> RenderEffect(const SfxParams& p, uint32_t seed);

// An effect is one or more generator voices, each starting at its own time,
// so jingles (extra life, payout) can be short note sequences.
struct SfxPart {
    SfxParams p;
    float at = 0.0f;  // start, seconds
};
struct EffectDef {
    const char* name;  // file name without ".wav"
    std::vector<SfxPart> parts;
    float gain = 1.0f;  // relative to the shared loudness: softer for cues that repeat fast, louder for jingles
};

// The 46 effects in the game's effect-number order (0 Shot_A ... 45 En_WindyGenerate).
const std::vector<EffectDef>& EffectTable();

// Mixes the parts, trims the silent tail, fades the last few milliseconds and
// levels the effect to the shared loudness.
std::vector<float> BuildEffect(const EffectDef& def);

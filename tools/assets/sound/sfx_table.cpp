// The effect table: one row per effect, in effect-number order. Pitches are
// the generator's "base" values; Hz(f) gives the base for a frequency in Hz
// (used for the jingles, whose notes must be in tune).
#include <cmath>

#include "sound/sfx.h"

namespace {
float Hz(double f) { return static_cast<float>(std::sqrt(f / 3528.0 - 0.001)); }

// A plain note of a jingle: square with a quick punch, decaying.
SfxParams Note(double hz, float sustain, float decay, float duty = 0.5f) {
    return {.wave = Wave::Square, .base = Hz(hz), .duty = duty, .sustain = sustain, .punch = 0.3f,
            .decay = decay, .hpf = 0.05f};
}

constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.26, F5 = 698.46, G5 = 783.99, A5 = 880.0,
                 B5 = 987.77, C6 = 1046.50, E6 = 1318.51, G6 = 1567.98, C7 = 2093.0;
using W = Wave;
}  // namespace

const std::vector<EffectDef>& EffectTable() {
    static const std::vector<EffectDef> table = {
        // --- shots: each character its own colour, charged ones bigger and longer
        // 0 Boy normal: bright square zap, the rapid-fire sound (also the volume sample)
        {"Shot_A", {{{.wave = W::Square, .base = 0.74f, .limit = 0.22f, .slide = -0.27f, .duty = 0.35f,
                      .sustain = 0.07f, .punch = 0.25f, .decay = 0.13f, .hpf = 0.08f}}}},
        // 1 Boy charged: fat saw sweep over a noise thump
        {"Shot_B", {{{.wave = W::Saw, .base = 0.58f, .limit = 0.12f, .slide = -0.2f, .sustain = 0.16f,
                      .punch = 0.5f, .decay = 0.3f, .lpf = 0.8f, .lpfRes = 0.3f}},
                    {{.wave = W::Noise, .base = 0.28f, .slide = -0.1f, .sustain = 0.06f, .punch = 0.6f,
                      .decay = 0.22f, .lpf = 0.5f}}}},
        // 2 Girl charged: wobbling square beam rising
        {"Shot_C", {{{.wave = W::Square, .base = 0.42f, .slide = 0.12f, .duty = 0.2f, .dutySweep = 0.3f,
                      .vibDepth = 0.25f, .vibSpeed = 0.62f, .sustain = 0.22f, .punch = 0.3f, .decay = 0.25f,
                      .hpf = 0.05f}}}},
        // 3 Space normal: soft low bloop for the slow steerable orb
        {"Shot_D", {{{.wave = W::Triangle, .base = 0.46f, .slide = -0.16f, .sustain = 0.06f, .punch = 0.4f,
                      .decay = 0.14f, .lpf = 0.65f}}}},
        // 4 Space charged: heavy flanged saw whoom
        {"Shot_E", {{{.wave = W::Saw, .base = 0.3f, .slide = 0.08f, .sustain = 0.2f, .punch = 0.35f,
                      .decay = 0.38f, .lpf = 0.62f, .lpfRes = 0.4f, .flangerOff = 0.2f, .flangerSweep = -0.1f}}}},
        // 5 Girl normal: thin high sine pew
        {"Shot_F", {{{.wave = W::Sine, .base = 0.9f, .limit = 0.3f, .slide = -0.3f, .sustain = 0.05f,
                      .punch = 0.2f, .decay = 0.1f}}}},

        // --- jumps and landings
        {"Jump_A", {{{.wave = W::Square, .base = 0.33f, .slide = 0.22f, .duty = 0.1f, .sustain = 0.1f,
                      .decay = 0.16f, .hpf = 0.1f}}}},
        {"Jump_B", {{{.wave = W::Square, .base = 0.42f, .slide = 0.27f, .duty = 0.45f, .sustain = 0.08f,
                      .decay = 0.13f, .hpf = 0.12f}}}},
        // the Space character's jump: a springy sine boing
        {"Jump_C", {{{.wave = W::Sine, .base = 0.28f, .slide = 0.19f, .vibDepth = 0.3f, .vibSpeed = 0.55f,
                      .sustain = 0.12f, .decay = 0.22f}}}},
        {"Land_A", {{{.wave = W::Noise, .base = 0.2f, .sustain = 0.02f, .punch = 0.4f, .decay = 0.12f,
                      .lpf = 0.35f}}}},
        // heavier landing: a low thud under the scuff
        {"Land_C", {{{.wave = W::Noise, .base = 0.13f, .sustain = 0.03f, .punch = 0.5f, .decay = 0.17f,
                      .lpf = 0.28f}},
                    {{.wave = W::Sine, .base = 0.16f, .slide = -0.3f, .sustain = 0.03f, .decay = 0.14f}}}},

        // --- shot outcomes and aiming
        // shot bouncing off the field edge: a short glassy tink, kept soft as
        // rapid fire sets off several a second
        {"Reflect", {{{.wave = W::Triangle, .base = Hz(C7), .sustain = 0.01f, .punch = 0.6f, .decay = 0.14f,
                       .hpf = 0.2f}},
                     {{.wave = W::Triangle, .base = Hz(G6), .sustain = 0.01f, .decay = 0.1f, .hpf = 0.2f}}}, 0.7f},
        // tough enemy took a hit but lives: dull knock
        {"ShotDamage", {{{.wave = W::Square, .base = 0.46f, .slide = -0.5f, .duty = 0.3f, .sustain = 0.03f,
                          .punch = 0.5f, .decay = 0.08f, .lpf = 0.6f, .hpf = 0.15f}}}},
        // killing hit: crunchy noise burst with a falling square
        {"Hit", {{{.wave = W::Noise, .base = 0.5f, .slide = -0.3f, .sustain = 0.05f, .punch = 0.6f,
                   .decay = 0.2f}},
                 {{.wave = W::Square, .base = 0.62f, .slide = -0.55f, .duty = 0.2f, .sustain = 0.03f,
                   .decay = 0.14f}}}},
        // charge complete: two-note rising chime with a ringing top
        {"Charged", {{{.wave = W::Square, .base = Hz(E6), .duty = 0.5f, .sustain = 0.05f, .punch = 0.3f,
                       .decay = 0.12f, .hpf = 0.1f}},
                     {{.wave = W::Sine, .base = Hz(E6 * 1.5), .vibDepth = 0.04f, .vibSpeed = 0.7f,
                       .sustain = 0.08f, .punch = 0.4f, .decay = 0.35f}, 0.07f}}, 1.3f},
        // aim adjust: tiny saw tick
        {"AngleMode", {{{.wave = W::Saw, .base = 0.7f, .sustain = 0.02f, .decay = 0.05f, .hpf = 0.15f}}}},
        // shot change: quick two-step up
        {"ChangeShot", {{{.wave = W::Square, .base = Hz(A5), .duty = 0.5f, .sustain = 0.03f, .decay = 0.04f,
                          .hpf = 0.1f}},
                        {{.wave = W::Square, .base = Hz(E6), .duty = 0.5f, .sustain = 0.03f, .decay = 0.06f,
                          .hpf = 0.1f}, 0.045f}}},

        // --- miss
        // hit by an enemy: wailing square with a crash, louder than any shot
        {"Miss", {{{.wave = W::Square, .base = 0.52f, .slide = -0.18f, .duty = 0.3f, .vibDepth = 0.35f,
                    .vibSpeed = 0.72f, .sustain = 0.22f, .punch = 0.3f, .decay = 0.3f}},
                  {{.wave = W::Noise, .base = 0.4f, .slide = -0.2f, .sustain = 0.04f, .punch = 0.6f,
                    .decay = 0.18f}}}, 1.35f},
        // the fall afterwards: long descending whistle
        {"Fall", {{{.wave = W::Square, .base = 0.5f, .slide = -0.13f, .duty = 0.55f, .vibDepth = 0.06f,
                    .vibSpeed = 0.5f, .sustain = 0.35f, .decay = 0.6f, .lpf = 0.8f}}}},

        // --- menus and pause
        {"Decide", {{{.wave = W::Square, .base = Hz(C6), .duty = 0.5f, .arpMod = 0.61f, .arpAt = 0.05f,
                      .sustain = 0.07f, .punch = 0.2f, .decay = 0.16f, .hpf = 0.1f}}}},
        {"Cancel", {{{.wave = W::Square, .base = Hz(A5), .slide = -0.3f, .duty = 0.5f, .sustain = 0.06f,
                      .decay = 0.12f, .hpf = 0.1f}}}},
        {"CursorMove", {{{.wave = W::Square, .base = Hz(G5), .duty = 0.2f, .sustain = 0.035f, .decay = 0.05f,
                          .hpf = 0.1f}}}},
        // pause: falling fifth, twice as tall as a blip
        {"Pause", {{Note(G6, 0.05f, 0.08f, 0.5f)}, {Note(C6, 0.07f, 0.16f, 0.5f), 0.07f}}},

        // --- bursts: the bigger, the lower and longer
        {"Burst_A", {{{.wave = W::Noise, .base = 0.5f, .slide = -0.15f, .sustain = 0.05f, .punch = 0.5f,
                       .decay = 0.2f}}}},
        {"Burst_B", {{{.wave = W::Noise, .base = 0.36f, .slide = -0.1f, .sustain = 0.1f, .punch = 0.6f,
                       .decay = 0.3f}}}},
        {"Burst_C", {{{.wave = W::Noise, .base = 0.26f, .slide = -0.08f, .sustain = 0.15f, .punch = 0.7f,
                       .decay = 0.4f}},
                     {{.wave = W::Sine, .base = 0.2f, .slide = -0.2f, .sustain = 0.06f, .decay = 0.25f}}}},
        {"Burst_D", {{{.wave = W::Noise, .base = 0.19f, .slide = -0.05f, .sustain = 0.2f, .punch = 0.8f,
                       .decay = 0.56f, .flangerOff = 0.15f, .flangerSweep = 0.1f}},
                     {{.wave = W::Square, .base = 0.13f, .slide = -0.2f, .sustain = 0.1f, .decay = 0.3f,
                       .lpf = 0.3f}}}},
        // a shot-down bullet: tiny high puff
        {"Burst_E", {{{.wave = W::Noise, .base = 0.7f, .sustain = 0.02f, .punch = 0.3f, .decay = 0.08f,
                       .hpf = 0.3f}}}},

        // --- items
        {"Buble", {{{.wave = W::Sine, .base = 0.34f, .slide = 0.3f, .sustain = 0.03f, .decay = 0.07f}},
                   {{.wave = W::Sine, .base = 0.42f, .slide = 0.3f, .sustain = 0.02f, .decay = 0.06f}, 0.06f}}},
        {"Pop", {{{.wave = W::Square, .base = 0.45f, .slide = 0.32f, .duty = 0.3f, .sustain = 0.03f,
                   .punch = 0.5f, .decay = 0.1f, .hpf = 0.05f}}}},
        {"Pop2", {{{.wave = W::Square, .base = 0.5f, .slide = 0.32f, .duty = 0.3f, .sustain = 0.03f,
                    .punch = 0.5f, .decay = 0.08f, .hpf = 0.05f}},
                  {{.wave = W::Square, .base = 0.62f, .slide = 0.32f, .duty = 0.3f, .sustain = 0.03f,
                    .punch = 0.5f, .decay = 0.12f, .hpf = 0.05f}, 0.07f}}},
        // coin-like pick-up
        {"GetItem", {{{.wave = W::Square, .base = Hz(B5), .duty = 0.5f, .arpMod = 0.53f, .arpAt = 0.06f,
                       .sustain = 0.05f, .punch = 0.45f, .decay = 0.25f}}}, 1.3f},
        // the top item: a rising arpeggio in saw
        {"GetItem2", {{{.wave = W::Saw, .base = Hz(C6), .sustain = 0.03f, .punch = 0.3f, .decay = 0.09f}},
                      {{.wave = W::Saw, .base = Hz(E6), .sustain = 0.03f, .punch = 0.3f, .decay = 0.09f}, 0.05f},
                      {{.wave = W::Saw, .base = Hz(G6), .sustain = 0.03f, .punch = 0.3f, .decay = 0.09f}, 0.1f},
                      {{.wave = W::Saw, .base = Hz(C7), .sustain = 0.06f, .punch = 0.3f, .decay = 0.25f}, 0.15f}}, 1.5f},
        // extra life: a little fanfare, C E G, C E G C
        {"Extend", {{Note(C5, 0.03f, 0.06f), 0.0f},
                    {Note(E5, 0.03f, 0.06f), 0.07f},
                    {Note(G5, 0.03f, 0.06f), 0.14f},
                    {Note(C6, 0.05f, 0.08f), 0.21f},
                    {Note(E6, 0.03f, 0.06f), 0.28f},
                    {Note(G6, 0.03f, 0.06f), 0.35f},
                    {{.wave = W::Square, .base = Hz(C7), .duty = 0.5f, .vibDepth = 0.05f, .vibSpeed = 0.65f,
                      .sustain = 0.2f, .punch = 0.3f, .decay = 0.35f, .hpf = 0.05f}, 0.42f}}, 1.5f},
        // result screen slides in: a filtered noise swoosh
        {"ResultIn", {{{.wave = W::Noise, .base = 0.45f, .slide = 0.05f, .attack = 0.28f, .sustain = 0.08f,
                        .decay = 0.3f, .lpf = 0.35f, .lpfSweep = 0.35f, .lpfRes = 0.5f, .hpf = 0.05f}}}},
        // payout: a quick ringing coin roll ending high
        {"Result", {{{.wave = W::Square, .base = Hz(E6), .duty = 0.5f, .arpMod = 0.53f, .arpAt = 0.035f,
                      .repeatEvery = 0.07f, .sustain = 0.3f, .decay = 0.08f, .hpf = 0.05f}},
                    {Note(C7, 0.1f, 0.4f, 0.5f), 0.36f}}, 1.5f},
        // enemy bullet: low dull puff, unlike any player shot
        {"Bullet", {{{.wave = W::Square, .base = 0.36f, .slide = -0.22f, .duty = 0.6f, .sustain = 0.03f,
                      .punch = 0.3f, .decay = 0.08f, .lpf = 0.55f}}}},

        // --- enemy cues
        // a bomb bird drops: falling whistle
        {"En_BombirdFall", {{{.wave = W::Sine, .base = 0.72f, .slide = -0.09f, .vibDepth = 0.03f,
                              .vibSpeed = 0.6f, .sustain = 0.45f, .decay = 0.2f}}}},
        // a pot spills cotton: soft puff and bloop
        {"En_PotGenerate", {{{.wave = W::Noise, .base = 0.6f, .sustain = 0.03f, .decay = 0.12f, .lpf = 0.45f}},
                            {{.wave = W::Triangle, .base = 0.36f, .slide = 0.2f, .sustain = 0.04f,
                              .decay = 0.1f}}}},
        // a mine arms: two-tone alarm warble
        {"En_MineBurst", {{{.wave = W::Square, .base = Hz(1400), .duty = 0.4f, .arpMod = -0.15f,
                            .arpAt = 0.06f, .repeatEvery = 0.12f, .sustain = 0.3f, .decay = 0.08f,
                            .hpf = 0.1f}}}},
        // a fire bomb falls: roaring filtered noise
        {"En_FireBombFall", {{{.wave = W::Noise, .base = 0.42f, .slide = -0.06f, .attack = 0.1f, .sustain = 0.25f,
                               .decay = 0.3f, .lpf = 0.5f, .lpfSweep = -0.2f}}}},
        // a surprise enemy pops up: wobbly boing
        {"En_SurpriBegin", {{{.wave = W::Square, .base = 0.3f, .slide = 0.35f, .duty = 0.2f, .vibDepth = 0.5f,
                              .vibSpeed = 0.5f, .sustain = 0.1f, .decay = 0.2f}}}},
        // a roller drops a little one: rattling clicks
        {"En_RollGenerate", {{{.wave = W::Noise, .base = 0.55f, .repeatEvery = 0.045f, .sustain = 0.15f, .decay = 0.1f,
                               .hpf = 0.2f}},
                             {{.wave = W::Square, .base = 0.5f, .slide = -0.4f, .sustain = 0.02f,
                               .decay = 0.05f}}}},
        // a penguin waddles in: squawk
        {"En_PenguinBegin", {{{.wave = W::Saw, .base = 0.5f, .slide = -0.1f, .vibDepth = 0.6f, .vibSpeed = 0.8f,
                               .sustain = 0.1f, .decay = 0.15f, .lpf = 0.6f}}}},
        // a yeti hurls a snowball: low grunt and a throw
        {"En_YetiGenerate", {{{.wave = W::Saw, .base = 0.2f, .slide = -0.1f, .sustain = 0.08f, .punch = 0.4f,
                               .decay = 0.18f, .lpf = 0.4f}},
                             {{.wave = W::Noise, .base = 0.5f, .slide = 0.1f, .sustain = 0.04f, .decay = 0.12f,
                               .lpf = 0.5f, .hpf = 0.1f}, 0.05f}}},
        // the wind spirit blows snow, three times a second: kept soft
        {"En_WindyGenerate", {{{.wave = W::Noise, .base = 0.3f, .attack = 0.12f, .sustain = 0.04f,
                                .decay = 0.15f, .lpf = 0.3f, .lpfRes = 0.6f, .hpf = 0.08f}}}, 0.6f},
    };
    return table;
}

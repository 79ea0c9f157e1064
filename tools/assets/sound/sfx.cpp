/*
 * Turns effect parameters into audio samples. For each output sample the renderer moves pitch,
 * envelope and filter settings on, then runs oscillator, filters and flanger eight times and
 * averages the results. The builder renders every part of an effect, adds it into one buffer at
 * its start time, then trims, fades and levels the sum. Noise seeds come from the effect's name,
 * so a render can be repeated.
 */
#include "sound/sfx.h"

#include <algorithm>
#include <cmath>

#include "sound/level.h"
#include "sound/rng.h"
#include "sound/wav.h"

namespace {
constexpr int kSubSamples = 8;
constexpr double kPi = 3.14159265358979323846;
// The generator's per-sample slide, vibrato and filter constants assume 44.1 kHz.
static_assert(kSoundRate == 44100);

double Cube(double v) { return v * v * v; }
}  // namespace

// Stops at whichever comes first: the end of the third envelope stage, pitch falling below a
// nonzero limit, or two seconds.
std::vector<float> RenderEffect(const SfxParams& p, uint32_t seed) {
    SoundRng rng(seed);
    std::vector<float> out;

    double period = 0, maxPeriod = 0, slide = 0, dslide = 0, squareDuty = 0, dutySlide = 0;
    double arpMul = 1;
    int arpLimit = 0, arpTime = 0;
    auto resetPitch = [&] {
        // Counted in sub-samples: base 0.3 gives 100 / 0.091 = 1099, and 352800 / 1099 is about
        // 321 Hz.
        period = 100.0 / (p.base * p.base + 0.001);
        maxPeriod = 100.0 / (p.limit * p.limit + 0.001);
        // Multiplies the period on each sample, so a positive slide gives a factor below 1 and a
        // rising pitch.
        slide = 1.0 - Cube(p.slide) * 0.01;
        dslide = -Cube(p.dslide) * 0.000001;
        squareDuty = 0.5 - p.duty * 0.5;
        dutySlide = -p.dutySweep * 0.00005;
        arpMul = p.arpMod >= 0 ? 1.0 - p.arpMod * p.arpMod * 0.9 : 1.0 + p.arpMod * p.arpMod * 10.0;
        arpTime = 0;
        // Rearms the jump, so it happens again after each repeat; envelope, phase and filters run
        // on untouched.
        arpLimit = static_cast<int>(p.arpAt * kSoundRate);
    };
    resetPitch();

    // Low-pass and high-pass state.
    double fltp = 0, fltdp = 0, fltw = Cube(p.lpf) * 0.1;
    const double fltwd = 1.0 + p.lpfSweep * 0.0001;
    // More resonance means less damping. Set once, so a cutoff sweep leaves it alone.
    double fltdmp = 5.0 / (1.0 + p.lpfRes * p.lpfRes * 20.0) * (0.01 + fltw);
    if (fltdmp > 0.8) fltdmp = 0.8;
    double fltphp = 0, flthp = p.hpf * p.hpf * 0.1;
    const double flthpd = 1.0 + p.hpfSweep * 0.0003;

    const double vibSpeed = p.vibSpeed * p.vibSpeed * 0.01;
    const double vibAmp = p.vibDepth * 0.5;
    double vibPhase = 0;

    const int envLength[3] = {static_cast<int>(p.attack * kSoundRate), static_cast<int>(p.sustain * kSoundRate),
                              static_cast<int>(p.decay * kSoundRate)};
    int envStage = 0, envTime = 0;

    double flangerOffset = p.flangerOff * p.flangerOff * 1020.0 * (p.flangerOff < 0 ? -1 : 1);
    const double flangerDelta = p.flangerSweep * p.flangerSweep * p.flangerSweep * 0.2;
    std::vector<double> flanger(1024, 0.0);
    int flangerPos = 0;

    std::vector<double> noise(32);
    for (double& n : noise) n = rng.Signed();

    int repeatTime = 0;
    const int repeatLimit = static_cast<int>(p.repeatEvery * kSoundRate);

    int phase = 0;
    const size_t hardLimit = static_cast<size_t>(kSoundRate * 2);
    while (out.size() < hardLimit) {
        if (repeatLimit != 0 && ++repeatTime >= repeatLimit) {
            repeatTime = 0;
            resetPitch();
        }
        if (arpLimit != 0 && ++arpTime >= arpLimit) {
            // Disarmed until the next pitch reset, or the period would be multiplied on every
            // later sample.
            arpLimit = 0;
            period *= arpMul;
        }
        slide += dslide;
        period *= slide;
        if (period > maxPeriod) {
            period = maxPeriod;
            if (p.limit > 0.0f) break;
        }
        double rperiod = period;
        if (vibAmp > 0.0) {
            vibPhase += vibSpeed;
            // Works on a copy, so the vibrato does not build up in the period.
            rperiod = period * (1.0 + std::sin(vibPhase) * vibAmp);
        }
        int iperiod = static_cast<int>(rperiod);
        if (iperiod < 8) iperiod = 8;
        squareDuty = std::clamp(squareDuty + dutySlide, 0.0, 0.5);

        // A stage of length zero is left on its first sample; the test on the length below avoids
        // dividing by zero.
        if (++envTime > envLength[envStage]) {
            envTime = 0;
            if (++envStage >= 3) break;
        }
        double env = 1.0;
        const double t = envLength[envStage] ? static_cast<double>(envTime) / envLength[envStage] : 1.0;
        // With punch 0.5 the sustain starts at 2.0 and falls to 1.0, where the decay takes over.
        if (envStage == 0) env = t;
        else if (envStage == 1) env = 1.0 + (1.0 - t) * 2.0 * p.punch;
        else env = 1.0 - t;

        flangerOffset += flangerDelta;
        int iflanger = std::abs(static_cast<int>(flangerOffset));
        if (iflanger > 1023) iflanger = 1023;

        // Skipped without a sweep, so a cutoff of 0 stays fully off. With one, the floor gives the
        // multiplication something to grow from.
        if (flthpd != 1.0) {
            flthp = std::clamp(flthp * flthpd, 0.00001, 0.1);
        }

        double sum = 0;
        for (int si = 0; si < kSubSamples; ++si) {
            ++phase;
            if (phase >= iperiod) {
                // Modulo, as the period may have shrunk well below the phase since the last
                // sample.
                phase %= iperiod;
                if (p.wave == Wave::Noise)
                    for (double& n : noise) n = rng.Signed();
            }
            const double fp = static_cast<double>(phase) / iperiod;
            double s = 0;
            switch (p.wave) {
                case Wave::Square: s = fp < squareDuty ? 0.5 : -0.5; break;
                case Wave::Saw: s = 1.0 - fp * 2.0; break;
                case Wave::Sine: s = std::sin(fp * 2.0 * kPi); break;
                case Wave::Noise: s = noise[static_cast<int>(fp * 32) & 31]; break;
                case Wave::Triangle: s = fp < 0.5 ? 4.0 * fp - 1.0 : 3.0 - 4.0 * fp; break;
            }
            const double pp = fltp;
            fltw = std::clamp(fltw * fltwd, 0.0, 0.1);
            if (p.lpf != 1.0f) {
                // fltdp is the speed at which the output chases the input; damping bleeds it off,
                // and weak damping lets it overshoot and ring.
                fltdp += (s - fltp) * fltw;
                fltdp -= fltdp * fltdmp;
            } else {
                fltp = s;
                fltdp = 0;
            }
            fltp += fltdp;
            // High-pass: sums the low-pass output's changes and leaks a share each step, so steady
            // levels die away.
            fltphp += fltp - pp;
            fltphp -= fltphp * flthp;
            s = fltphp;
            flanger[flangerPos & 1023] = s;
            // Adding 1024 keeps the index from going negative. At delay 0 the sample is added to
            // itself and doubles.
            s += flanger[(flangerPos - iflanger + 1024) & 1023];
            flangerPos = (flangerPos + 1) & 1023;
            sum += s * env;
        }
        out.push_back(static_cast<float>(sum / kSubSamples));
    }
    return out;
}

std::vector<float> BuildEffect(const EffectDef& def) {
    std::vector<float> mix;
    uint32_t seed = SeedOf(def.name);
    for (const SfxPart& part : def.parts) {
        // Each part gets the next seed, so two noise parts differ.
        const std::vector<float> v = RenderEffect(part.p, seed++);
        const size_t at = static_cast<size_t>(part.at * kSoundRate);
        if (mix.size() < at + v.size()) mix.resize(at + v.size(), 0.0f);
        for (size_t i = 0; i < v.size(); ++i) mix[at + i] += v[i];
    }
    TrimTail(mix, 0.0005f);
    const size_t maxLen = static_cast<size_t>(kSoundRate * 2 - 1);
    // Cut before fading, so a shortened effect still ends smoothly.
    if (mix.size() > maxLen) mix.resize(maxLen);
    RemoveDc(mix);
    FadeEdges(mix, kSoundRate / 400, kSoundRate / 200);
    // Gain 1.5 raises loudness and ceiling, up to kPeakCeiling; gain 0.7 lowers only the loudness.
    LevelTo(mix, kEffectLoudness * def.gain, std::min(kEffectCeiling * std::max(def.gain, 1.0f), kPeakCeiling));
    return mix;
}

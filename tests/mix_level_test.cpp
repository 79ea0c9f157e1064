// The mix by design: the limiter on the final mix, how far the effects stand
// out of the music, and the headroom left in a busy battle (made offline from
// the sim's audio log, so no device and no real time are needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mix_capture.h"
#include "mix_render.h"
#include "platform/sound.h"
#include "platform/soft_limiter.h"
#include "test_support.h"

namespace {

const std::string kData = PERMOKA_DATA_DIR;
const std::string kSim = PERMOKA_SIM_PATH;
const std::string kBusyInput = std::string(PERMOKA_SOURCE_DIR) + "/tools/sound/busy_battle.input";

std::vector<float> Sine(float amplitude, int samples, float hz = 440.0f) {
    std::vector<float> s(samples);
    for (int i = 0; i < samples; ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * i / 44100.0f);
    return s;
}

float PeakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

const MixSounds& Sounds() {
    static MixSounds sounds;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = LoadMixSounds(kData, sounds, error);
        EXPECT_TRUE(loaded) << error;
    }
    return sounds;
}

}  // namespace

TEST(SoftLimiter, PassesOrdinaryLevelsUntouchedAndNeverPassesTheCeiling) {
    // Below the threshold nothing changes: the music and a single effect.
    std::vector<float> quiet = Sine(0.7f, 44100);
    const std::vector<float> original = quiet;
    SoftLimiter limiter;
    limiter.Process(quiet.data(), static_cast<int>(quiet.size()), 1);
    EXPECT_EQ(quiet, original);

    // The soft clip is continuous at the knee, keeps rising, and stays under the ceiling.
    EXPECT_FLOAT_EQ(SoftLimiter::Clip(SoftLimiter::kKnee), SoftLimiter::kKnee);
    float last = 0;
    for (float v = 0; v < 50.0f; v += 0.01f) {
        const float c = SoftLimiter::Clip(v);
        EXPECT_GE(c, last) << v;
        EXPECT_LE(c, SoftLimiter::kCeiling) << v;
        EXPECT_FLOAT_EQ(SoftLimiter::Clip(-v), -c);
        last = c;
    }
}

TEST(SoftLimiter, CatchesAPeakThenRecoversWithoutAStep) {
    // Music at 0.4, then half a second of a sum three times too loud, then music again.
    std::vector<float> s = Sine(0.4f, 44100 * 3);
    for (int i = 44100; i < 44100 + 22050; ++i) s[i] *= 7.0f;
    SoftLimiter limiter;
    limiter.Process(s.data(), static_cast<int>(s.size()), 1);
    EXPECT_LE(PeakOf(s), SoftLimiter::kCeiling);
    // The gain comes back: a second after the peak the music is at its level again.
    EXPECT_NEAR(PeakOf(s, 44100 * 5 / 2, 44100 * 3), 0.4f, 0.01f);
    // No click: no step between samples larger than the loud part's own.
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LT(step, 0.2f);

    // Stereo is limited linked: a loud left channel lowers the right one alike.
    std::vector<float> stereo(2 * 4410);
    for (size_t f = 0; f < 4410; ++f) {
        stereo[2 * f] = 1.6f;
        stereo[2 * f + 1] = 0.5f;
    }
    SoftLimiter linked;
    linked.Process(stereo.data(), 4410, 2);
    EXPECT_LT(stereo[2 * 4409 + 1], 0.3f);
    EXPECT_LE(stereo[2 * 4409], SoftLimiter::kCeiling);
}

TEST(MixMargins, EffectsCutThroughTheMusicAndJinglesStandOut) {
    // At the default volumes (100/100), over the title and every battle track.
    const MixSounds& sounds = Sounds();
    ASSERT_EQ(sounds.effects.size(), static_cast<size_t>(kSoundEffectCount));
    for (int e = 0; e < kSoundEffectCount; ++e) {
        SCOPED_TRACE(SoundEffectName(e));
        const std::vector<float> m = EffectMargins(sounds, e, 100, 100);
        ASSERT_FALSE(m.empty());
        const float median = m[m.size() / 2], p10 = m[m.size() / 10];
        if (SwellsIn(e)) continue;  // a slow attack by design
        if (IsJingle(e)) {
            EXPECT_GE(median, 8.5f);
            EXPECT_GE(p10, 7.5f);
        } else if (e == 11) {  // Reflect: rapid fire sets off several a second, kept softer
            EXPECT_GE(median, 4.0f);
        } else {
            EXPECT_GE(median, 6.0f);
            EXPECT_GE(p10, 5.0f);
        }
    }
}

TEST(MixHeadroom, ABusyBattleRarelyReachesTheLimiterAndNeverFullScale) {
    TempDir dir;
    const std::string log = dir.File("audio.log");
    ASSERT_EQ(RunCommand(kSim + " --data " + kData + " --save " + dir.File("save.bin") + " --frames 2400 --input " +
                         kBusyInput + " --audio-log " + log),
              0);
    std::vector<LogEvent> events;
    std::string error;
    ASSERT_TRUE(ReadAudioLog(log, events, error)) << error;
    int effects = 0;
    for (const LogEvent& e : events) effects += !e.bgm;
    ASSERT_GT(effects, 400) << "the scripted battle should be busy";

    const Render r = RenderMix(Sounds(), events, events.back().frame + 1, 100, 100);
    const long samples = static_cast<long>(r.mix.Frames());
    // The sum itself goes over full scale in well under 0.1 % of the battle...
    EXPECT_LT(r.rawOverFull, samples / 1000) << "raw peak " << r.rawPeak;
    EXPECT_LT(r.rawOverThreshold, samples / 100);
    // ...and the limiter keeps every sample under -0.4 dBFS.
    const Levels l = Measure(r.mix, 0, r.mix.Frames());
    EXPECT_EQ(l.fullScale, 0);
    EXPECT_LE(l.peak, 0.95f);
    EXPECT_GT(l.rms, 0.1f);
    EXPECT_LT(l.rms, 0.35f);

    // Two players firing all the time stay within a few dB of the music
    // alone (the title before the battle): the gate thins and ducks the rest.
    long titleAt = -1, battleAt = -1;
    int reflects = 0;
    for (const LogEvent& e : events) {
        if (e.bgm && e.number == 0 && titleAt < 0) titleAt = e.frame;
        if (e.bgm && e.number >= 2 && battleAt < 0) battleAt = e.frame;
        reflects += !e.bgm && e.number == 11;
    }
    ASSERT_GE(titleAt, 0);
    ASSERT_GT(battleAt, titleAt + 200);
    const long perFrame = kSamplesPerFrame;
    const float music = Measure(r.mix, (titleAt + 60) * perFrame, (battleAt - 110) * perFrame).rms;
    const float battle = Measure(r.mix, (battleAt + 60) * perFrame, r.mix.Frames()).rms;
    const float over = 20 * std::log10(battle / music);
    std::printf("music alone %.3f, busy battle %.3f: %+.1f dB\n", music, battle, over);
    EXPECT_LT(over, 5.5f);
    EXPECT_GT(over, 1.0f) << "the battle should still be heard";
    // The bounce, which rapid fire sets off all the time, restarts a few times a second at most.
    const double battleSeconds = (events.back().frame - battleAt) / 60.0;
    EXPECT_LE(reflects / battleSeconds, 60.0 / EffectMixOf(11).gap + 0.1);
}

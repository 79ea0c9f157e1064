// The generated effects and music: every file the game plays, in a format
// SDL2_mixer loads, levelled, seamless where looped, and reproducible.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sound/level.h"
#include "sound/mml.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/wav.h"

namespace fs = std::filesystem;

namespace {
// The names the game asks for, by effect and track number.
const char* const kEffects[46] = {
    "Shot_A", "Shot_B", "Shot_C", "Shot_D", "Shot_E", "Shot_F", "Jump_A", "Jump_B", "Jump_C", "Land_A",
    "Land_C", "Reflect", "ShotDamage", "Hit", "Charged", "AngleMode", "ChangeShot", "Miss", "Fall", "Decide",
    "Cancel", "CursorMove", "Pause", "Burst_A", "Burst_B", "Burst_C", "Burst_D", "Burst_E", "Buble", "Pop",
    "Pop2", "GetItem", "GetItem2", "Extend", "ResultIn", "Result", "Bullet", "En_BombirdFall",
    "En_PotGenerate", "En_MineBurst", "En_FireBombFall", "En_SurpriBegin", "En_RollGenerate",
    "En_PenguinBegin", "En_YetiGenerate", "En_WindyGenerate"};
const char* const kTracks[11] = {"Title",    "Gameover", "Battle_A", "Battle_A2", "Battle_B", "Battle_B2",
                                 "Battle_1", "Battle_2", "Battle_3", "Battle_4",  "Battle_5"};

WavInfo Load(const fs::path& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    WavInfo info;
    EXPECT_TRUE(ReadFile(path.string(), bytes, error)) << error;
    EXPECT_TRUE(DecodeWav(bytes, info, error)) << path << ": " << error;
    return info;
}

std::vector<float> ToFloat(const std::vector<int16_t>& s) {
    std::vector<float> f(s.size());
    for (size_t i = 0; i < s.size(); ++i) f[i] = s[i] / 32768.0f;
    return f;
}

int MaxStep(const std::vector<int16_t>& s, size_t from, size_t to) {
    int m = 0;
    for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

const fs::path kData = PERMOKA_DATA_DIR;
}  // namespace

TEST(SoundCatalogue, NamesAndLoopsAreWhatTheGamePlays) {
    const std::vector<std::string> effects = SoundEffectNames();
    ASSERT_EQ(effects.size(), 46u);
    for (int i = 0; i < 46; ++i) EXPECT_EQ(effects[i], kEffects[i]) << "effect " << i;
    const std::vector<TrackFile> tracks = MusicTrackFiles();
    ASSERT_EQ(tracks.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(tracks[i].name, kTracks[i]) << "track " << i;
        EXPECT_EQ(tracks[i].looped, i != 1) << tracks[i].name;  // only the game-over music plays once
    }
}

TEST(SoundFiles, EffectsLoadAreShortLevelledAndDistinct) {
    std::map<std::vector<int16_t>, std::string> seen;
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const fs::path path = kData / "se" / (std::string(name) + ".wav");
        ASSERT_TRUE(fs::exists(path));
        const WavInfo w = Load(path);
        EXPECT_EQ(w.rate, kSoundRate);
        EXPECT_EQ(w.channels, 1);
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, 0.04);
        EXPECT_LE(seconds, 2.0);
        const std::vector<float> f = ToFloat(w.samples);
        EXPECT_LE(Peak(f), kPeakCeiling + 0.001f) << "leaves no room in the mix";
        // Loudest 50 ms: comparable across effects (a few dB apart at most;
        // the jingles a little above the rest).
        const float loud = LoudestWindowRms(f, kSoundRate / 20);
        EXPECT_GT(loud, 0.1f) << "too quiet";
        EXPECT_LT(loud, 0.31f) << "too loud";
        // Starts and ends at rest, so playing it does not click.
        EXPECT_LT(std::abs(w.samples.front()), 200);
        EXPECT_LT(std::abs(w.samples.back()), 200);
        const auto [it, fresh] = seen.emplace(w.samples, name);
        EXPECT_TRUE(fresh) << "same samples as " << it->second;
    }
}

TEST(SoundFiles, TracksLoadAreLevelledAndLoopSeamlessly) {
    uintmax_t total = 0;
    for (const char* dir : {"se", "bgm"})
        for (const auto& e : fs::directory_iterator(kData / dir)) total += e.file_size();
    EXPECT_LT(total, 100u * 1000 * 1000) << "the sound set must stay under 100 MB (stereo music)";

    for (const TrackFile& t : MusicTrackFiles()) {
        SCOPED_TRACE(t.name);
        const fs::path path = kData / "bgm" / (t.name + ".wav");
        ASSERT_TRUE(fs::exists(path));
        const WavInfo w = Load(path);
        EXPECT_EQ(w.rate, kSoundRate);
        EXPECT_EQ(w.channels, 2) << "music has some width";
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        const std::vector<float> f = ToFloat(w.samples);
        // Music is mastered well under the effects, with room for them above it.
        EXPECT_LE(Peak(f), kMusicCeiling + 0.001f);
        const float rms = LoudestWindowRms(f, static_cast<int>(f.size()));
        EXPECT_GT(rms, 0.06f);
        EXPECT_LT(rms, 0.125f);
        // No stretch of a second is silent (a voice lost or a broken section).
        const int second = kSoundRate;
        for (size_t at = 0; at + second <= f.size() && t.looped; at += second) {
            const std::vector<float> part(f.begin() + at, f.begin() + at + second);
            EXPECT_GT(LoudestWindowRms(part, second), 0.01f) << "silent at " << at / second << " s";
        }
        if (!t.looped) {
            EXPECT_GE(seconds, 4.0);
            EXPECT_LE(seconds, 20.0);
            EXPECT_LT(std::abs(w.samples.back()), 200) << "ends abruptly";
            continue;
        }
        EXPECT_GE(seconds, 45.0);
        // The join: the step from the last sample to the first is no larger
        // than the steps just around it (5 ms either side), let alone in the track.
        const size_t n = w.samples.size();
        const size_t near = kSoundRate / 200;
        const int join = std::abs(w.samples.front() - w.samples.back());
        const int around = std::max(MaxStep(w.samples, 0, near), MaxStep(w.samples, n - near, n));
        EXPECT_LE(join, around) << "click at the loop point";
        EXPECT_LE(join, MaxStep(w.samples, 0, n));
    }
}

TEST(SoundFiles, NoFileCarriesADcOffset) {
    // A square of uneven duty leaves one: it eats headroom in the sum and
    // thumps where the sound starts and stops.
    int files = 0;
    for (const char* dir : {"se", "bgm"}) {
        for (const auto& e : fs::directory_iterator(kData / dir)) {
            const WavInfo w = Load(e.path());
            ASSERT_FALSE(w.samples.empty()) << e.path();
            double sum = 0;
            for (int16_t v : w.samples) sum += v / 32768.0;
            EXPECT_LT(std::fabs(sum / static_cast<double>(w.samples.size())), 0.002) << e.path().filename();
            ++files;
        }
    }
    EXPECT_EQ(files, 57);
}

TEST(SoundFiles, AMissIsLouderThanAnyShot) {
    auto loud = [](const char* name) {
        return LoudestWindowRms(ToFloat(Load(kData / "se" / (std::string(name) + ".wav")).samples), kSoundRate / 20);
    };
    const float miss = loud("Miss");
    for (const char* shot : {"Shot_A", "Shot_B", "Shot_C", "Shot_D", "Shot_E", "Shot_F"})
        EXPECT_GT(20 * std::log10(miss / loud(shot)), 2.0f) << shot;
}

TEST(SoundFiles, GenerationIsByteIdentical) {
    // Per process, so two builds testing at once never write into each other's files.
    const std::string pid = std::to_string(::getpid());
    const fs::path a = fs::temp_directory_path() / ("permoka_sound_a_" + pid);
    const fs::path b = fs::temp_directory_path() / ("permoka_sound_b_" + pid);
    for (const fs::path& d : {a, b}) {
        fs::remove_all(d);
        std::string error;
        ASSERT_TRUE(WriteSounds(d.string(), error)) << error;
    }
    int files = 0;
    for (const char* dir : {"se", "bgm"}) {
        for (const auto& e : fs::directory_iterator(a / dir)) {
            std::vector<uint8_t> x, y, z;
            std::string error;
            ASSERT_TRUE(ReadFile(e.path().string(), x, error));
            ASSERT_TRUE(ReadFile((b / dir / e.path().filename()).string(), y, error)) << error;
            EXPECT_EQ(x, y) << e.path().filename() << " differs between two runs";
            ASSERT_TRUE(ReadFile((kData / dir / e.path().filename()).string(), z, error)) << error;
            EXPECT_EQ(x, z) << e.path().filename() << " differs from the build's copy";
            ++files;
        }
    }
    EXPECT_EQ(files, 57);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(Wav, RoundTripAndRejectsWhatTheMixerWouldNot) {
    const std::vector<int16_t> s = {0, 1, -1, 32767, -32768, 1234};
    std::vector<uint8_t> bytes = EncodeWav(s, kSoundRate);
    ASSERT_EQ(bytes.size(), 44u + 2 * s.size());
    WavInfo w;
    std::string error;
    ASSERT_TRUE(DecodeWav(bytes, w, error)) << error;
    EXPECT_EQ(w.samples, s);
    EXPECT_EQ(w.rate, kSoundRate);
    EXPECT_EQ(w.bits, 16);

    EXPECT_EQ(ToPcm16({2.0f, -2.0f, 0.5f}), (std::vector<int16_t>{32767, -32768, 16384}));

    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 2);
    EXPECT_FALSE(DecodeWav(truncated, w, error));
    std::vector<uint8_t> emptyData = EncodeWav({}, kSoundRate);  // a zero-length chunk stops SDL's parser
    EXPECT_FALSE(DecodeWav(emptyData, w, error));
}

TEST(Mml, ParsesLengthsPitchesRepeatsAndMacros) {
    MmlSong song;
    std::string error;
    ASSERT_TRUE(ParseMml(R"(
$up = c d
A t150 o4 l8 a c+4. r16 d-16 ^8 [$up | e]3 K2 k-1 c
)", song, error)) << error;
    EXPECT_EQ(song.tempo, 150);
    std::vector<int> pitches;
    std::vector<int64_t> lengths;
    for (const MmlNote& n : song.channels[kPulse1]) {
        pitches.push_back(n.pitch);
        lengths.push_back(n.length);
    }
    // a4 = 69; c+ and d- are both 61; the tie lengthens the d-; the repeat
    // skips "e" after the last pass; K2 k-1 shifts by one semitone.
    EXPECT_EQ(pitches, (std::vector<int>{69, 61, -1, 61, 60, 62, 64, 60, 62, 64, 60, 62, 61}));
    EXPECT_EQ(lengths, (std::vector<int64_t>{24, 72, 12, 36, 24, 24, 24, 24, 24, 24, 24, 24, 24}));
    EXPECT_EQ(song.ticks, 144 + 9 * 24);
}

TEST(Mml, RejectsMistakesWithAReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"A c4 d4\nB c4", "lasts"},                  // channels of different lengths
        {"A l4 c d e f / c d e /", "bar 2"},          // a short bar
        {"A c5", "whole number of ticks"},            // 192/5 is not whole
        {"A [c d", "without ']'"},
        {"A c x", "unknown command"},
        {"A c L d", "loop point"},                    // SDL loops the whole file
        {"A $nope c", "unknown macro"},
        {"A @v3 c", "undefined envelope"},
        {"A t120 c\nB t140 c", "one tempo"},
        {"c d e", "channel letters"},
        {"D o2 c", "noise pitch"},
    };
    for (const auto& c : cases) {
        MmlSong song;
        std::string error;
        EXPECT_FALSE(ParseMml(c.text, song, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(Music, StereoIsTheMonoWithThePulseVoicesApart) {
    // Lead on the first pulse voice, harmony on the second, bass on the triangle.
    MmlSong song;
    std::string error;
    ASSERT_TRUE(ParseMml("A t125 o5 l4 c e g e\nB t125 o4 l4 e g >c <g\nC t125 o3 l1 c", song, error)) << error;
    const std::vector<float> mono = RenderSong(song, true);
    const std::vector<float> stereo = RenderSongStereo(song, true);
    ASSERT_EQ(stereo.size(), 2 * mono.size());
    double side = 0, mid = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        const float l = stereo[2 * i], r = stereo[2 * i + 1];
        ASSERT_NEAR((l + r) / 2, mono[i], 1e-5f) << i;  // mono-compatible: nothing cancels
        side += (l - r) * (l - r) / 4.0;
        mid += mono[i] * mono[i];
    }
    // Some width, well short of hard left and right.
    const double width = std::sqrt(side / mid);
    EXPECT_GT(width, 0.05);
    EXPECT_LT(width, 0.5);
    // The loop joins on each side.
    for (int k = 0; k < 2; ++k) {
        std::vector<float> one;
        for (size_t i = k; i < stereo.size(); i += 2) one.push_back(stereo[i]);
        const std::vector<int16_t> pcm = ToPcm16(one);
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), std::max(MaxStep(pcm, 0, 200), MaxStep(pcm, pcm.size() - 200, pcm.size())));
    }
}

TEST(Music, LoopedRenderIsExactlyOnePassAndWraps) {
    // A held note that runs to the very end: a naive render would cut it
    // there and restart from silence; ours carries it into the start.
    MmlSong song;
    std::string error;
    ASSERT_TRUE(ParseMml("A t125 o4 l4 q8 c e g >c\nC t125 o3 l1 c", song, error)) << error;
    const std::vector<float> s = RenderSong(song, true);
    ASSERT_EQ(s.size(), static_cast<size_t>(kSoundRate * 60 * 4 / 125));  // one bar, no extra samples
    const std::vector<int16_t> pcm = ToPcm16(s);
    EXPECT_GT(std::abs(s.front()), 0.0f) << "the start should carry the sound that rings over the end";
    const int join = std::abs(pcm.front() - pcm.back());
    EXPECT_LE(join, MaxStep(pcm, 0, pcm.size()));
    EXPECT_LE(join, std::max(MaxStep(pcm, 0, 200), MaxStep(pcm, pcm.size() - 200, pcm.size())));
}

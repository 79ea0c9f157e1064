// A test that listens: the game itself, with its real window (under Xvfb) and
// its real mixer writing through SDL's disk audio driver, plays the title and a
// busy two-player battle; the recording is then read back and checked for
// clipping, level, the music, and effects sounding when the sim's audio log
// says they were played.
//
// The keyboard is scripted at the platform's key snapshot, as permoka-sim does
// it, so the battle is the very battle the sim plays from the same script, frame
// for frame (keys sent through the X server land on whichever frame they land,
// and a battle that differs by one frame is another battle). Everything else is
// the game as it runs: the paced main loop, the window, the mixer, the limiter.
// Skipped without Xvfb (or a DISPLAY) or without SDL's disk audio driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "mix_capture.h"
#include "mix_render.h"
#include "platform/audio_device.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "platform/sound.h"
#include "test_support.h"

namespace {

const std::string kData = PERMOKA_DATA_DIR;
const std::string kSim = PERMOKA_SIM_PATH;
const std::string kBusyInput = std::string(PERMOKA_SOURCE_DIR) + "/tools/sound/busy_battle.input";

// An Xvfb of our own when there is no display; stopped at the end.
class OwnDisplay {
public:
    bool Start() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        size_t got = 0;
        while (got < sizeof number - 1) {
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            if (std::strchr(number, '\n')) break;
        }
        close(fds[0]);
        if (pid < 0 || got == 0) return false;
        setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
        return true;
    }
    ~OwnDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        unsetenv("DISPLAY");
    }

private:
    pid_t pid = -1;
};

// The sim's input script, reduced to the keys the busy battle uses.
struct KeyChange {
    int frame;
    std::vector<int> keys;
};

bool ReadScript(const std::string& path, std::vector<KeyChange>& out) {
    static const struct {
        const char* token;
        int key;
    } kKeys[] = {{"up", Keyboard::kUp},         {"down", Keyboard::kDown},   {"left", Keyboard::kLeft},
                 {"right", Keyboard::kRight},   {"c", Keyboard::kC},         {"x", Keyboard::kX},
                 {"z", Keyboard::kZ},           {"kp4", Keyboard::kPad4},    {"kp6", Keyboard::kPad6},
                 {"kp8", Keyboard::kPad8},      {"kp5", Keyboard::kPad5},    {"slash", Keyboard::kSlash},
                 {"backslash", Keyboard::kBackslash}, {"period", Keyboard::kPeriod}, {"escape", Keyboard::kEscape}};
    std::istringstream in(::ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        KeyChange change;
        if (!(words >> change.frame)) continue;
        std::string token;
        while (words >> token) {
            bool known = false;
            for (const auto& k : kKeys) {
                if (token == k.token) {
                    change.keys.push_back(k.key);
                    known = true;
                }
            }
            if (!known) return false;
        }
        out.push_back(change);
    }
    return !out.empty();
}

class ScriptedGame : public LoopDriver {
public:
    explicit ScriptedGame(std::vector<KeyChange> script) : changes(std::move(script)) {}
    void BeforeSampling(int frame) override {
        while (next < changes.size() && changes[next].frame <= frame) {
            std::memset(keys, 0, sizeof keys);
            for (int k : changes[next].keys) keys[k] = 1;
            ++next;
        }
    }
    bool StopAfter(int frame) override { return frame >= 3000; }  // in case the script never quits
    uint8_t keys[256] = {};

private:
    std::vector<KeyChange> changes;
    size_t next = 0;
};

// What the game played, with the number of frames the mixer had written then.
struct Heard {
    LogEvent event;
    long mixedAt;
};

// Where `sound` (mono, at `gain`) starts in the capture near `expected`: the
// lag of the best normalised correlation within ±`search` frames.
long FindOnset(const Capture& c, const std::vector<float>& sound, float gain, long expected, long search,
               float& correlation) {
    const long length = std::min<long>(static_cast<long>(sound.size()), 44100 / 10);
    double soundEnergy = 0;
    for (long i = 0; i < length; ++i) soundEnergy += static_cast<double>(sound[i]) * sound[i] * gain * gain;
    long best = expected;
    correlation = -1;
    for (long at = std::max(0L, expected - search); at <= expected + search; ++at) {
        if (at + length > static_cast<long>(c.Frames())) break;
        double dot = 0, energy = 0;
        for (long i = 0; i < length; ++i) {
            const double v = 0.5 * (c.samples[2 * (at + i)] + c.samples[2 * (at + i) + 1]);
            dot += v * sound[i] * gain;
            energy += v * v;
        }
        const double r = energy > 0 && soundEnergy > 0 ? dot / std::sqrt(energy * soundEnergy) : 0;
        if (r > correlation) {
            correlation = static_cast<float>(r);
            best = at;
        }
    }
    return best;
}

}  // namespace

TEST(MixListen, TheTitleAndABusyBattleAsTheMixerWritesThem) {
    OwnDisplay display;
    if (!display.Start()) GTEST_SKIP() << "no display and no Xvfb";
    TempDir dir;
    const std::string capturePath = dir.File("capture.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
    const bool diskDriver = Audio::Open();
    Audio::Close();
    if (!diskDriver) GTEST_SKIP() << "SDL's disk audio driver is not available";

    // The sim's account of the same battle.
    const std::string simLog = dir.File("sim_audio.log");
    ASSERT_EQ(RunCommand(kSim + " --data " + kData + " --save " + dir.File("sim_save.bin") +
                         " --frames 3000 --input " + kBusyInput + " --audio-log " + simLog),
              0);
    std::vector<LogEvent> expected;
    std::string error;
    ASSERT_TRUE(ReadAudioLog(simLog, expected, error)) << error;

    std::vector<KeyChange> script;
    ASSERT_TRUE(ReadScript(kBusyInput, script));
    ScriptedGame driver(script);
    std::vector<Heard> heard;
    heard.reserve(4096);
    SetSoundLog([&heard](const char* what, int number) {
        heard.push_back({{FrameNumber(), std::strcmp(what, "bgm") == 0, number},
                         static_cast<long>(Audio::MixedFrames())});
    });
    Keyboard::SetScripted(driver.keys);
    Pads::SetScripted(true, 0, 0);
    StartOptions start;
    start.dataDir = kData;
    start.savePath = dir.File("save.bin");
    const int status = RunGame(start, driver);
    SetSoundLog(nullptr);
    Keyboard::SetScripted(nullptr);
    Pads::SetScripted(false, 0, 0);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(status, 0);

    // The same battle as the sim's, sound for sound.
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i].event.frame, expected[i].frame) << "event " << i;
        ASSERT_EQ(heard[i].event.bgm, expected[i].bgm) << "event " << i;
        ASSERT_EQ(heard[i].event.number, expected[i].number) << "event " << i;
    }
    const Heard* title = nullptr;
    const Heard* battle = nullptr;
    for (const Heard& h : heard) {
        if (h.event.bgm && h.event.number == 0 && !title) title = &h;
        if (h.event.bgm && h.event.number >= 2 && !battle) battle = &h;
    }
    ASSERT_TRUE(title && battle);

    Capture c;
    ASSERT_TRUE(ReadRawCapture(capturePath, RawFormat::Float32, 2, c, error)) << error;
    ASSERT_GT(c.Frames(), static_cast<size_t>(heard.back().mixedAt));

    // No clipping anywhere; the limiter's ceiling holds.
    const Levels all = Measure(c, 0, c.Frames());
    EXPECT_EQ(all.fullScale, 0);
    EXPECT_LE(all.peak, 0.95f);
    // Sensible levels: the title's music alone, the battle with everything on.
    const Levels titleLevels = Measure(c, title->mixedAt + 44100, battle->mixedAt - 2 * 44100);
    const Levels battleLevels = Measure(c, battle->mixedAt, c.Frames());
    EXPECT_GT(titleLevels.rms, 0.05f);
    EXPECT_LT(titleLevels.rms, 0.2f);
    EXPECT_GT(battleLevels.rms, 0.1f);
    EXPECT_LT(battleLevels.rms, 0.35f);
    std::printf("title: peak %.3f rms %.3f; battle: peak %.3f rms %.3f (%.1f s)\n", titleLevels.peak,
                titleLevels.rms, battleLevels.peak, battleLevels.rms, battleLevels.seconds);

    // The music never drops out: from the title track's start until its fade,
    // and from the battle track's start to the end.
    const long half = 44100 / 2;
    const long fadeFrom = battle->mixedAt - 101 * kSamplesPerFrame;
    for (long at = title->mixedAt; at + half <= fadeFrom; at += half)
        EXPECT_GT(WindowRms(c, at, half), 0.02f) << "title music missing at " << at / 44100.0 << " s";
    for (long at = battle->mixedAt; at + half <= static_cast<long>(c.Frames()) - half; at += half)
        EXPECT_GT(WindowRms(c, at, half), 0.02f) << "battle music missing at " << at / 44100.0 << " s";

    // Tracks and effects start where the game played them (within one mixer
    // buffer of 1024 frames and a little), found by correlating the recording
    // with their files. The recording may begin with a buffer or two of
    // silence the device wrote before the mixer started: the title track, the
    // first sound of all, over silence, gives that offset.
    MixSounds sounds;
    ASSERT_TRUE(LoadMixSounds(kData, sounds, error)) << error;
    const float bgmGain = MixerGain(100), seGain = MixerGain(100);
    constexpr long kTolerance = 1100;
    float r = 0;
    const long lead = FindOnset(c, sounds.tracks[0], bgmGain, title->mixedAt + 4096, 8192, r) - title->mixedAt;
    EXPECT_GT(r, 0.9f) << "the title track";
    EXPECT_GE(lead, 0);
    EXPECT_LE(lead, 4096) << "the recording starts with more silence than a few buffers";
    std::printf("the recording leads the mixer's count by %ld frames\n", lead);
    {
        const long at = FindOnset(c, sounds.tracks[battle->event.number], bgmGain, battle->mixedAt + lead,
                                  44100 / 2, r);
        EXPECT_NEAR(at, battle->mixedAt + lead, kTolerance) << "track " << battle->event.number;
        EXPECT_GT(r, 0.3f) << "track " << battle->event.number;  // the effects are louder
        std::printf("track %d: %+ld frames, r %.2f\n", battle->event.number, at - battle->mixedAt - lead, r);
    }
    int checked = 0;
    std::vector<int> kinds;
    for (size_t i = 0; i < heard.size() && checked < 8; ++i) {
        const Heard& h = heard[i];
        if (h.event.bgm || std::count(kinds.begin(), kinds.end(), h.event.number) >= 2) continue;
        // Alone: nothing else starts within 60 ms of it, and the same effect
        // not within the search either side.
        bool alone = h.mixedAt + 44100 < static_cast<long>(c.Frames());
        for (const Heard& o : heard) {
            if (&o == &h || o.event.bgm) continue;
            const long apart = std::abs(o.mixedAt - h.mixedAt);
            if (apart < 44100 * 6 / 100 || (o.event.number == h.event.number && apart < 44100 * 3 / 10)) alone = false;
        }
        if (!alone) continue;
        const long expectedAt = h.mixedAt + lead;
        const long at = FindOnset(c, sounds.effects[h.event.number], seGain, expectedAt, 44100 / 4, r);
        EXPECT_NEAR(at, expectedAt, kTolerance) << SoundEffectName(h.event.number) << " at frame " << h.event.frame;
        // Clearly the effect (chance gives about 0.02), though others and the
        // music ring on under it.
        EXPECT_GT(r, 0.35f) << SoundEffectName(h.event.number);
        std::printf("%s at frame %d: %+ld frames, r %.2f\n", SoundEffectName(h.event.number), h.event.frame,
                    at - expectedAt, r);
        kinds.push_back(h.event.number);
        ++checked;
    }
    EXPECT_GE(checked, 6) << "too few effects sounded alone to be timed";
}

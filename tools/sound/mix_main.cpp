// permoka-mix: measures the game's mix.
//
//   permoka-mix stat FILE.raw [--s16] [--from SECONDS]
//       peak, RMS and full-scale samples of a disk-driver capture (float by
//       default, as the game opens the mixer; --s16 for 16-bit captures)
//   permoka-mix wav FILE.raw OUT.wav [--s16]
//       the capture as a 16-bit WAV
//   permoka-mix render --data DIR --log AUDIO.log --frames N [--volumes B,S] [--out OUT.wav]
//       the mix made offline from a permoka-sim audio log
//   permoka-mix margins --data DIR [--volumes B,S]
//       how far each effect stands out of the music (see mix_render.h)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mix_capture.h"
#include "mix_render.h"
#include "platform/sound.h"

namespace {

// Returns 2 for a wrong command line, apart from the 1 that main returns when a file cannot be
// read or written.
int Usage() {
    std::fprintf(stderr,
                 "usage: permoka-mix stat FILE.raw [--s16] [--from SECONDS]\n"
                 "       permoka-mix wav FILE.raw OUT.wav [--s16]\n"
                 "       permoka-mix render --data DIR --log AUDIO.log --frames N [--volumes B,S] [--out OUT.wav]\n"
                 "       permoka-mix margins --data DIR [--volumes B,S]\n");
    return 2;
}

// Converts an amplitude ratio to decibels: 1.0 is 0 dB and 0.5 about -6 dB. The floor keeps
// silence at -180 dB instead of minus infinity.
double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

void PrintLevels(const char* what, const Levels& l) {
    std::printf("%s: %.1f s peak=%.3f (%.2f dBFS) rms=%.3f (%.1f dBFS) full_scale=%ld worst_second=%ld\n", what,
                l.seconds, l.peak, Db(l.peak), l.rms, Db(l.rms), l.fullScale, l.worstSecond);
}

// One set of options serves all commands. Empty strings and a frame count of 0 mean "not given",
// which main checks for the commands that need them.
struct Args {
    std::vector<std::string> positional;
    std::string data, log, out;
    bool s16 = false;
    double from = 0;
    int frames = 0, bgm = 100, se = 100;
};

// Starts at index 2, after the command name. It accepts any known option with any command, and
// leaves it to main to check that the needed ones are there.
bool Parse(int argc, char** argv, Args& a) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value it takes. At the end of the line it gives null, so the option's
        // branch is not taken and the name falls through to the "--" test, which refuses it.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--s16") a.s16 = true;
        else if (arg == "--from" && (v = value())) a.from = std::atof(v);
        else if (arg == "--data" && (v = value())) a.data = v;
        else if (arg == "--log" && (v = value())) a.log = v;
        else if (arg == "--out" && (v = value())) a.out = v;
        else if (arg == "--frames" && (v = value())) a.frames = std::atoi(v);
        else if (arg == "--volumes" && (v = value())) {
            // Both numbers are required: "80,60" passes and "80" alone is refused.
            if (std::sscanf(v, "%d,%d", &a.bgm, &a.se) != 2) return false;
        } else if (arg.rfind("--", 0) == 0) return false;
        else a.positional.push_back(arg);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Args a;
    if (!Parse(argc, argv, a)) return Usage();
    std::string error;

    if (command == "stat" || command == "wav") {
        // stat takes only the input file, wav the input and the output.
        if (a.positional.size() != (command == "stat" ? 1u : 2u)) return Usage();
        Capture c;
        // The raw file carries no header, so two channels are assumed here and the rate stays at
        // the Capture default.
        if (!ReadRawCapture(a.positional[0], a.s16 ? RawFormat::Signed16 : RawFormat::Float32, 2, c, error)) {
            std::fprintf(stderr, "permoka-mix: %s\n", error.c_str());
            return 1;
        }
        if (command == "wav") {
            if (!WriteCaptureWav(a.positional[1], c, error)) {
                std::fprintf(stderr, "permoka-mix: %s\n", error.c_str());
                return 1;
            }
            return 0;
        }
        // Seconds become frames: --from 1.5 at 44100 Hz starts at frame 66150. A start past the
        // end prints zero levels.
        PrintLevels(a.positional[0].c_str(), Measure(c, static_cast<size_t>(a.from * c.rate), c.Frames()));
        return 0;
    }

    if (a.data.empty()) return Usage();
    // The remaining commands both need the sounds, so these are loaded before the command name is
    // looked at; an unknown name gets the usage text afterwards.
    MixSounds sounds;
    if (!LoadMixSounds(a.data, sounds, error)) {
        std::fprintf(stderr, "permoka-mix: %s\n", error.c_str());
        return 1;
    }

    if (command == "render") {
        std::vector<LogEvent> log;
        if (a.log.empty() || a.frames <= 0) return Usage();
        if (!ReadAudioLog(a.log, log, error)) {
            std::fprintf(stderr, "permoka-mix: %s\n", error.c_str());
            return 1;
        }
        // The first line printed describes the sum before limiting, the second what the limiter
        // did to it, and the third the result as it would be heard.
        const Render r = RenderMix(sounds, log, a.frames, a.bgm, a.se);
        std::printf("sum before the limiter: peak=%.3f (%.2f dBFS) above_threshold=%ld above_full_scale=%ld\n",
                    r.rawPeak, Db(r.rawPeak), r.rawOverThreshold, r.rawOverFull);
        // gainBelow counts frames with a gain under 0.9, which is about -0.9 dB, so dividing by
        // the frame count gives the share of time.
        std::printf("limiter: lowest gain %.2f (%.1f dB), under -0.9 dB for %.2f %% of the time\n", r.minGain,
                    Db(r.minGain), 100.0 * r.gainBelow / std::max<size_t>(1, r.mix.Frames()));
        PrintLevels("after the limiter", Measure(r.mix, 0, r.mix.Frames()));
        if (!a.out.empty() && !WriteCaptureWav(a.out, r.mix, error)) {
            std::fprintf(stderr, "permoka-mix: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    if (command == "margins") {
        std::printf("%-18s %8s %8s %8s   (dB over the music: first 50 ms)\n", "effect", "median", "p10", "min");
        for (int e = 0; e < kSoundEffectCount; ++e) {
            // The margins come sorted from low to high, so the figures are read by position: of 20
            // values, the median is index 10, p10 is index 2 and the minimum is index 0.
            const std::vector<float> margins = EffectMargins(sounds, e, a.bgm, a.se);
            std::printf("%-18s %8.1f %8.1f %8.1f%s\n", SoundEffectName(e), margins[margins.size() / 2],
                        margins[margins.size() / 10], margins.front(),
                        IsJingle(e) ? "  (jingle: loudest 50 ms of its first 0.5 s)" : SwellsIn(e) ? "  (swells in)" : "");
        }
        return 0;
    }
    return Usage();
}

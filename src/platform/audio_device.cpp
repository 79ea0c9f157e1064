#include "platform/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dirent.h>
#include <sys/stat.h>
#ifdef PERMOKA_MIXER_AT_RUN_TIME
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <atomic>
#include <string>
#include <vector>

#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/os.h"

#include "platform/soft_limiter.h"
#include "platform/sound.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Audio {
namespace {

// SDL2_mixer's functions, called through this table. Where the build says so
// (Linux), the library is not linked but loaded when there is a sound device
// to open: the distribution's build of it pulls in some twenty libraries
// (MIDI, MP3, FLAC, Opus and theirs) that every start paid for in loading,
// though every sound here is a WAV, which the mixer decodes itself.
#define PERMOKA_MIXER_FUNCTIONS(F)                                                                              \
    F(OpenAudio) F(CloseAudio) F(QuerySpec) F(SetPostMix) F(AllocateChannels) F(HaltChannel) F(FreeChunk)      \
    F(LoadWAV_RW) F(Playing) F(SetPanning) F(PlayChannel) F(Volume) F(LoadMUS) F(PlayMusic) F(HaltMusic)       \
    F(FreeMusic) F(PlayingMusic) F(VolumeMusic)
struct Mixer {
#define PERMOKA_MIXER_POINTER(name) decltype(&Mix_##name) name = nullptr;
    PERMOKA_MIXER_FUNCTIONS(PERMOKA_MIXER_POINTER)
#undef PERMOKA_MIXER_POINTER
};
Mixer mix;
bool mixerLoaded = false;

bool LoadMixer() {
    if (mixerLoaded) return true;
#ifdef PERMOKA_MIXER_AT_RUN_TIME
    constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "permoka: the sound library %s could not be loaded (%s)\n", kLibrary, why ? why : "");
        return false;
    }
    bool complete = true;
#define PERMOKA_MIXER_LOOKUP(name)                                                               \
    mix.name = reinterpret_cast<decltype(mix.name)>(dlsym(library, "Mix_" #name));               \
    if (!mix.name) {                                                                             \
        std::fprintf(stderr, "permoka: the sound library %s has no Mix_" #name "\n", kLibrary); \
        complete = false;                                                                        \
    }
    PERMOKA_MIXER_FUNCTIONS(PERMOKA_MIXER_LOOKUP)
#undef PERMOKA_MIXER_LOOKUP
    if (!complete) {
        dlclose(library);
        mix = Mixer{};
        return false;
    }
#else
#define PERMOKA_MIXER_DIRECT(name) mix.name = &Mix_##name;
    PERMOKA_MIXER_FUNCTIONS(PERMOKA_MIXER_DIRECT)
#undef PERMOKA_MIXER_DIRECT
#endif
    mixerLoaded = true;
    return true;
}

constexpr int kMaxVoices = 4;
constexpr size_t kMaxEffectBytes = size_t(32) << 20;  // the longest effect is about a second

struct Effect {
    Mix_Chunk* chunk = nullptr;
    int firstChannel = 0;
    int voices = 1;
    int nextVoice = 0;  // the voice to take over when all are sounding
};

bool open = false;
std::vector<Effect> effects;
Mix_Music* music = nullptr;
int musicHandle = -1;
int nextMusicHandle = 0;

// The mixer works in float, so the sum of the music and the effects is not
// clipped along the way: the limiter on the final mix sees the true sum.
SoftLimiter limiter;
int mixChannels = 2;
bool limitFloat = true;
std::atomic<uint64_t> mixedFrames{0};

void LimitMix(void*, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float)) / mixChannels;
    if (limitFloat) limiter.Process(reinterpret_cast<float*>(stream), frames, mixChannels);
    mixedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

int ToMixer(int volume255) {
    if (volume255 < 0) volume255 = 0;
    if (volume255 > 255) volume255 = 255;
    return volume255 * MIX_MAX_VOLUME / 255;
}

#ifdef __EMSCRIPTEN__
bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// In a browser the tracks are Ogg Vorbis files fetched when first asked for,
// so that the title plays before the battle tracks arrive: the handle is given
// at once and the music starts when its file is there (the page calls
// permoka_track_arrived).
struct PendingTrack {
    std::string file;  // empty: none
    bool play = false;
    bool looped = false;
};
PendingTrack pending;

std::string WebTrackFile(const std::string& path) {
    size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".ogg";
}
#endif

}  // namespace

bool Open() {
    if (open) return true;
#ifndef __EMSCRIPTEN__
    if (!Os::SoundMayBeThere()) return false;
#endif
    if (!LoadMixer()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The limiter goes in before the device starts, so every sample written
    // passes through it (and is counted).
    mixChannels = 2;
    limitFloat = true;
    limiter = SoftLimiter(kMixRate);
    mixedFrames = 0;
    mix.SetPostMix(LimitMix, nullptr);
    if (mix.OpenAudio(kMixRate, AUDIO_F32SYS, 2, 1024) != 0) {
        mix.SetPostMix(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = kMixRate, channels = 2;
    Uint16 format = 0;
    mix.QuerySpec(&rate, &format, &channels);
    if (rate != kMixRate || channels != 2 || format != AUDIO_F32SYS) {
        // The device took another rate or layout: set the limiter up for it
        // while it is out of the mix (setting the hook waits for the callback).
        mix.SetPostMix(nullptr, nullptr);
        mixChannels = channels > 0 ? channels : 2;
        limitFloat = format == AUDIO_F32SYS;
        limiter = SoftLimiter(rate);
        mix.SetPostMix(LimitMix, nullptr);
    }
    mix.AllocateChannels(0);
    open = true;
    return true;
}

void Close() {
    if (!open) return;
    mix.HaltChannel(-1);
    mix.SetPostMix(nullptr, nullptr);
    FreeMusic(musicHandle);
    for (Effect& effect : effects)
        if (effect.chunk) mix.FreeChunk(effect.chunk);
    effects.clear();
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

bool IsOpen() { return open; }

uint64_t MixedFrames() { return mixedFrames.load(std::memory_order_relaxed); }

int LoadEffect(const std::string& path, int voices) {
    if (!open) return -1;
    // Read through our own reader: a FIFO or a device in place of an effect
    // must not hang the game, and an effect is never larger than a few MB.
    std::string bytes;
    Mix_Chunk* chunk = nullptr;
    if (ReadRegularFile(path, kMaxEffectBytes, bytes))
        chunk = mix.LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        ReportUnusableFile(path);
        return -1;
    }
    Effect effect;
    effect.chunk = chunk;
    effect.voices = std::clamp(voices, 1, kMaxVoices);
    effect.firstChannel = effects.empty() ? 0 : effects.back().firstChannel + effects.back().voices;
    effects.push_back(effect);
    mix.AllocateChannels(effect.firstChannel + effect.voices);
    return static_cast<int>(effects.size()) - 1;
}

void PlayEffect(int handle, float pan) {
    if (!open || handle < 0 || handle >= static_cast<int>(effects.size())) return;
    Effect& effect = effects[handle];
    int channel = -1;
    for (int v = 0; v < effect.voices; ++v) {
        if (!mix.Playing(effect.firstChannel + v)) {
            channel = effect.firstChannel + v;
            break;
        }
    }
    if (channel < 0) {
        channel = effect.firstChannel + effect.nextVoice;
        effect.nextVoice = (effect.nextVoice + 1) % effect.voices;
    }
    float left = 1, right = 1;
    PanGains(pan, left, right);
    // Both at 255 takes the panning off the channel (no work at the centre).
    mix.SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
    mix.PlayChannel(channel, effect.chunk, 0);
}

void SetEffectVolume(int handle, int volume255) {
    if (!open || handle < 0 || handle >= static_cast<int>(effects.size())) return;
    for (int v = 0; v < effects[handle].voices; ++v) mix.Volume(effects[handle].firstChannel + v, ToMixer(volume255));
}

int LoadMusic(const std::string& wantedPath) {
    if (!open) return -1;
    FreeMusic(musicHandle);
#ifdef __EMSCRIPTEN__
    const std::string path = WebTrackFile(wantedPath);
    if (!Exists(path)) {
        pending = PendingTrack{path};
        musicHandle = nextMusicHandle++;
        EM_ASM({ if (Module.permokaFetchTrack) Module.permokaFetchTrack(UTF8ToString($0)); }, path.c_str());
        return musicHandle;
    }
#else
    const std::string& path = wantedPath;
#endif
    // Music is streamed from its file, so only a regular file will do.
    if (Os::IsRegularFile(path)) music = mix.LoadMUS(path.c_str());
    if (!music) {
        ReportUnusableFile(path);
        return -1;
    }
    musicHandle = nextMusicHandle++;
    return musicHandle;
}

void PlayMusic(int handle, bool looped) {
#ifdef __EMSCRIPTEN__
    if (open && handle >= 0 && handle == musicHandle && !pending.file.empty()) {
        pending.play = true;
        pending.looped = looped;
        return;
    }
#endif
    if (!open || handle < 0 || handle != musicHandle || !music) return;
    mix.PlayMusic(music, looped ? -1 : 1);
}

void FreeMusic(int handle) {
#ifdef __EMSCRIPTEN__
    if (open && handle >= 0 && handle == musicHandle && !pending.file.empty()) {
        pending = PendingTrack{};
        musicHandle = -1;
        return;
    }
#endif
    if (!open || handle < 0 || handle != musicHandle || !music) return;
    mix.HaltMusic();
    mix.FreeMusic(music);
    music = nullptr;
    musicHandle = -1;
}

bool MusicPlaying(int handle) { return open && handle >= 0 && handle == musicHandle && mix.PlayingMusic(); }

void SetMusicVolume(int handle, int volume255) {
    if (!open || handle < 0 || handle != musicHandle) return;
    mix.VolumeMusic(ToMixer(volume255));
}

#ifdef __EMSCRIPTEN__
// The page has written a fetched track into the file system.
void TrackArrived(const char* file) {
    if (!open || pending.file.empty() || pending.file != file) return;  // no longer wanted
    PendingTrack track = pending;
    pending = PendingTrack{};
    music = mix.LoadMUS(track.file.c_str());
    if (!music) {
        ReportUnusableFile(track.file);
        musicHandle = -1;
        return;
    }
    if (track.play) mix.PlayMusic(music, track.looped ? -1 : 1);
}
#endif

}  // namespace Audio

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void permoka_track_arrived(const char* file) { Audio::TrackArrived(file); }
#endif

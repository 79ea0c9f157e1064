#include "platform/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <atomic>
#include <string>
#include <vector>

#include "platform/data_paths.h"
#include "platform/error_report.h"

#include "platform/soft_limiter.h"
#include "platform/sound.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Audio {
namespace {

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

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

#ifdef __EMSCRIPTEN__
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
#else

// Whether any sound could be heard here: a sound server's socket, a sound
// card's device node, or a driver the user chose. Without any, SDL would spend
// up to a tenth of a second probing PulseAudio and ALSA (and ALSA would fill the
// terminal with its complaints) only to find nothing.
bool SoundMayBeThere() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || std::getenv("AUDIODEV")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = runtime;
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0")) return true;
    }
    if (Exists("/run/pulse/native") || Exists("/var/run/pulse/native") || Exists("/dev/dsp")) return true;
    if (DIR* snd = opendir("/dev/snd")) {
        bool card = false;
        while (dirent* entry = readdir(snd))
            if (std::strncmp(entry->d_name, "pcm", 3) == 0) card = true;
        closedir(snd);
        if (card) return true;
    }
    return false;
}
#endif

}  // namespace

bool Open() {
    if (open) return true;
#ifndef __EMSCRIPTEN__
    if (!SoundMayBeThere()) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The limiter goes in before the device starts, so every sample written
    // passes through it (and is counted).
    mixChannels = 2;
    limitFloat = true;
    limiter = SoftLimiter(kMixRate);
    mixedFrames = 0;
    Mix_SetPostMix(LimitMix, nullptr);
    if (Mix_OpenAudio(kMixRate, AUDIO_F32SYS, 2, 1024) != 0) {
        Mix_SetPostMix(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = kMixRate, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kMixRate || channels != 2 || format != AUDIO_F32SYS) {
        // The device took another rate or layout: set the limiter up for it
        // while it is out of the mix (setting the hook waits for the callback).
        Mix_SetPostMix(nullptr, nullptr);
        mixChannels = channels > 0 ? channels : 2;
        limitFloat = format == AUDIO_F32SYS;
        limiter = SoftLimiter(rate);
        Mix_SetPostMix(LimitMix, nullptr);
    }
    Mix_AllocateChannels(0);
    open = true;
    return true;
}

void Close() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    FreeMusic(musicHandle);
    for (Effect& effect : effects)
        if (effect.chunk) Mix_FreeChunk(effect.chunk);
    effects.clear();
    Mix_CloseAudio();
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
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        ReportUnusableFile(path);
        return -1;
    }
    Effect effect;
    effect.chunk = chunk;
    effect.voices = std::clamp(voices, 1, kMaxVoices);
    effect.firstChannel = effects.empty() ? 0 : effects.back().firstChannel + effects.back().voices;
    effects.push_back(effect);
    Mix_AllocateChannels(effect.firstChannel + effect.voices);
    return static_cast<int>(effects.size()) - 1;
}

void PlayEffect(int handle, float pan) {
    if (!open || handle < 0 || handle >= static_cast<int>(effects.size())) return;
    Effect& effect = effects[handle];
    int channel = -1;
    for (int v = 0; v < effect.voices; ++v) {
        if (!Mix_Playing(effect.firstChannel + v)) {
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
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
    Mix_PlayChannel(channel, effect.chunk, 0);
}

void SetEffectVolume(int handle, int volume255) {
    if (!open || handle < 0 || handle >= static_cast<int>(effects.size())) return;
    for (int v = 0; v < effects[handle].voices; ++v) Mix_Volume(effects[handle].firstChannel + v, ToMixer(volume255));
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
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) music = Mix_LoadMUS(path.c_str());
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
    Mix_PlayMusic(music, looped ? -1 : 1);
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
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
    musicHandle = -1;
}

bool MusicPlaying(int handle) { return open && handle >= 0 && handle == musicHandle && Mix_PlayingMusic(); }

void SetMusicVolume(int handle, int volume255) {
    if (!open || handle < 0 || handle != musicHandle) return;
    Mix_VolumeMusic(ToMixer(volume255));
}

#ifdef __EMSCRIPTEN__
// The page has written a fetched track into the file system.
void TrackArrived(const char* file) {
    if (!open || pending.file.empty() || pending.file != file) return;  // no longer wanted
    PendingTrack track = pending;
    pending = PendingTrack{};
    music = Mix_LoadMUS(track.file.c_str());
    if (!music) {
        ReportUnusableFile(track.file);
        musicHandle = -1;
        return;
    }
    if (track.play) Mix_PlayMusic(music, track.looped ? -1 : 1);
}
#endif

}  // namespace Audio

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void permoka_track_arrived(const char* file) { Audio::TrackArrived(file); }
#endif

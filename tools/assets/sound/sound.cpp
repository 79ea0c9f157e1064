/*
 * Renders sound effects and music to WAV files, and offers single items by number. The number is
 * the position in EffectTable or TrackTexts, so the order of those tables fixes both the name
 * lists and what each render call returns. WriteSounds makes the folders first, then builds the
 * effects one after another and the tracks in parallel. Float samples pass through ToPcm16,
 * EncodeWav and WriteFile, and a failure comes back as false with its reason in error.
 */
#include "sound/sound.h"

#include <filesystem>
#include <future>

#include "sound/music.h"
#include "sound/sfx.h"
#include "sound/wav.h"

std::vector<std::string> SoundEffectNames() {
    std::vector<std::string> names;
    for (const EffectDef& d : EffectTable()) names.push_back(d.name);
    return names;
}

std::vector<TrackFile> MusicTrackFiles() {
    std::vector<TrackFile> files;
    for (const TrackText& t : TrackTexts()) files.push_back({t.name, t.looped});
    return files;
}

bool RenderSoundEffect(int number, std::vector<float>& out, std::string& error) {
    const auto& table = EffectTable();
    // The range is checked before the lookup, so a bad number, negative ones included, leaves out
    // untouched.
    if (number < 0 || number >= static_cast<int>(table.size())) {
        error = "no effect " + std::to_string(number);
        return false;
    }
    out = BuildEffect(table[number]);
    return true;
}

bool RenderMusicTrack(int number, std::vector<float>& out, std::string& error) {
    const auto& tracks = TrackTexts();
    if (number < 0 || number >= static_cast<int>(tracks.size())) {
        error = "no track " + std::to_string(number);
        return false;
    }
    return BuildTrack(tracks[number], out, error);
}

bool WriteSounds(const std::string& outDir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* sub : {"se", "bgm"}) {
        // A folder that already exists sets no error, so a repeated run writes over the earlier
        // files.
        fs::create_directories(fs::path(outDir) / sub, ec);
        if (ec) {
            error = "cannot create " + (fs::path(outDir) / sub).string() + ": " + ec.message();
            return false;
        }
    }
    const auto& effects = EffectTable();
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::vector<float> s = BuildEffect(effects[i]);
        const std::string path = (fs::path(outDir) / "se" / (std::string(effects[i].name) + ".wav")).string();
        if (!WriteFile(path, EncodeWav(ToPcm16(s), kSoundRate), error)) return false;
    }
    // Tracks are independent and make up nearly all the work: one thread each.
    // Each result depends only on its own text, so the bytes do not change.
    const auto& tracks = TrackTexts();
    struct Result {
        bool ok;
        std::string error;
        std::vector<float> samples;
    };
    std::vector<std::future<Result>> jobs;
    for (const TrackText& t : tracks) {
        // Capturing t by reference is valid in the thread because TrackTexts returns a static
        // vector that outlives every job.
        jobs.push_back(std::async(std::launch::async, [&t] {
            Result r;
            r.ok = BuildTrack(t, r.samples, r.error);
            return r;
        }));
    }
    bool ok = true;
    // Results are collected in track order, whichever thread ends first, so the error reported is
    // that of the lowest failing track. After a failure the loop still waits for the remaining
    // jobs but writes no more files.
    for (size_t i = 0; i < jobs.size(); ++i) {
        Result r = jobs[i].get();
        if (ok && !r.ok) {
            error = std::string(tracks[i].name) + ": " + r.error;
            ok = false;
        }
        if (!ok) continue;
        const std::string path = (fs::path(outDir) / "bgm" / (std::string(tracks[i].name) + ".wav")).string();
        if (!WriteFile(path, EncodeWav(ToPcm16(r.samples), kSoundRate, 2), error)) ok = false;
    }
    return ok;
}

/*
 * Builds all picture data in memory and writes it out only once every build step has succeeded, so
 * a failed build leaves the output directory as it was.
 */
#include "pictures/pictures.h"

#include <filesystem>
#include <fstream>

#include "pictures/art.h"
#include "pictures/generate.h"

namespace pic {

// Stops at the first step that fails; out is then incomplete and should not be written.
bool GenerateAll(DataFiles& out, std::string& error) {
    out.clear();
    if (!BuildPlayers(out, error)) return false;
    BuildEnemies(out);
    if (!BuildEffects(out, error)) return false;
    BuildScenery(out);
    if (!BuildInterface(out, error)) return false;
    return true;
}

bool WriteFiles(const std::string& dir, const DataFiles& files, std::string& error) {
    namespace fs = std::filesystem;
    // With an error_code, create_directories reports failure here instead of throwing.
    std::error_code ec;
    for (const char* sub : {"img", "bin"}) {
        fs::create_directories(fs::path(dir) / sub, ec);
        if (ec) return error = "cannot create " + (fs::path(dir) / sub).string() + ": " + ec.message(), false;
    }
    for (const auto& [name, bytes] : files) {
        fs::path p = fs::path(dir) / name;
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A stream that failed to open stays failed through write, so this check covers both.
        if (!f) return error = "cannot write " + p.string(), false;
    }
    return true;
}

}  // namespace pic

bool WritePictures(const std::string& outDir, std::string& error) {
    pic::DataFiles files;
    if (!pic::GenerateAll(files, error)) return false;
    return pic::WriteFiles(outDir, files, error);
}

#include "platform/data_paths.h"

#include "platform/os.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
std::string dataDir = ".";
}  // namespace

bool IsDataDir(const std::string& dir) { return Os::IsDirectory(dir + "/img") && Os::IsDirectory(dir + "/bin"); }

bool MakeDirectories(const std::string& dir) {
    if (dir.empty() || Os::IsDirectory(dir)) return true;
    size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) return false;
    return Os::MakeDirectory(dir);
}

DataLocation FindDataLocation() {
    DataLocation location;
    std::string here = Os::CurrentDir();
    location.searched.push_back(here);
    if (IsDataDir(here)) {
        location.found = true;
        location.dataDir = here;
        location.savePath = here + "/savedata.bin";
        return location;
    }
    std::string exeDir = Os::ExecutableDir();
    for (const std::string& candidate : {exeDir + "/data", exeDir + "/../share/permoka"}) {
        location.searched.push_back(candidate);
        if (IsDataDir(candidate)) {
            location.found = true;
            location.dataDir = candidate;
            break;
        }
    }
    std::string saveDir = Os::SaveDir();
    if (saveDir.empty()) saveDir = here;
    location.savePath = saveDir + "/savedata.bin";
    return location;
}

void SetDataDir(const std::string& dir) { dataDir = dir.empty() ? "." : dir; }
const std::string& DataDir() { return dataDir; }
std::string DataPath(const std::string& relative) { return dataDir + "/" + relative; }

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text) {
    return Os::ReadRegularFile(path, maxBytes, text);
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
    if (!Os::ReplaceFile(path, text, error)) return false;
#ifdef __EMSCRIPTEN__
    // In a browser the file is in memory until the page copies it to IndexedDB.
    EM_ASM({ if (Module.permokaSync) Module.permokaSync(); });
#endif
    return true;
}

#include "platform/error_report.h"

#include <cstdio>
#include <set>

namespace {
int reportCount = 0;
const char* lastMessage = "";
std::set<std::string> unusableFiles;
}  // namespace

void ErrorReport(bool, const char* message) {
    ++reportCount;
    lastMessage = message ? message : "";
}

int ErrorReportCount() { return reportCount; }
const char* LastErrorReport() { return lastMessage; }

void ReportUnusableFile(const std::string& path) {
    if (!unusableFiles.insert(path).second) return;
    std::fprintf(stderr, "permoka: %s is missing or unusable; the game goes on without it\n", path.c_str());
}

int UnusableFileCount() { return static_cast<int>(unusableFiles.size()); }

#ifdef PERMOKA_SANITIZE
// What the libraries under us allocate once and keep until the process ends
// (fontconfig's caches, libdbus's connection), so that a sanitised run reports
// only our own leaks without any LSAN_OPTIONS. Keep in step with
// tools/lsan.supp.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus\n";
}

// A library that SDL unloads at its end (the X11 extensions, audio and GL
// drivers) can leave an allocation behind whose stack no longer names any
// module, and such a leak cannot be suppressed by name. In sanitised builds
// nothing is unloaded, so every stack names its library.
extern "C" int dlclose(void*) { return 0; }
#endif

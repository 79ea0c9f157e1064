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

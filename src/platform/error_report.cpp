#include "platform/error_report.h"

namespace {
int reportCount = 0;
const char* lastMessage = "";
}  // namespace

void ErrorReport(bool, const char* message) {
    ++reportCount;
    lastMessage = message ? message : "";
}

int ErrorReportCount() { return reportCount; }
const char* LastErrorReport() { return lastMessage; }

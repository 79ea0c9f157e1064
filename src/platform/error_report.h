#pragma once
#include <string>

// The game's error hook. Every subsystem reports inconsistencies here and then
// carries on exactly as if nothing had been said: it shows, logs and stops
// nothing. Tests may count the calls to see that a report was made.
void ErrorReport(bool fatal, const char* message);

// How many times ErrorReport has been called, and the last message (for tests).
int ErrorReportCount();
const char* LastErrorReport();

// Says once on stderr that a data file is missing or unusable; the game goes
// on without it (draws or plays nothing for it). Later reports of the same
// path say nothing.
void ReportUnusableFile(const std::string& path);
// How many distinct files have been reported (for tests).
int UnusableFileCount();

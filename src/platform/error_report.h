#pragma once

// The game's error hook. Every subsystem reports inconsistencies here and then
// carries on exactly as if nothing had been said: it shows, logs and stops
// nothing. Tests may count the calls to see that a report was made.
void ErrorReport(bool fatal, const char* message);

// How many times ErrorReport has been called, and the last message (for tests).
int ErrorReportCount();
const char* LastErrorReport();

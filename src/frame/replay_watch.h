#pragma once
#include <string>

#include "frame/main_loop.h"

// permoka --replay FILE: the recording in the window at normal speed, from its
// battle's first frame. The players' keys do nothing; Q, P, End, Space or a
// pad's Start pauses and resumes, F or Tab (or a pad's right shoulder) held
// runs four frames per shown frame, Escape stops. A "REPLAY" label sits in the
// top right corner. Neither the save file nor last.pmr is written.
// Returns the exit status: 0 after the replay (or when stopped before anything
// differed), 1 when it differed from its recording (said on stderr) or the game
// could not start, 2 when the file is damaged or from another version (said on
// stderr and in a message box).
int WatchReplay(const StartOptions& options, const std::string& path);

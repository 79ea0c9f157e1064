#pragma once
#include <string>

#include "frame/main_loop.h"

// permoka --replay FILE: the recording in the window at normal speed, from its
// battle's first frame. The players' keys do nothing; Q, P, End, Space or a
// pad's Start pauses and resumes, F or Tab (or a pad's right shoulder) held
// runs four frames per shown frame, Escape stops. A "REPLAY" label sits in the
// top right corner. Neither the save file nor last.pmr is written.
// Returns the exit status: 0 after the replay, 2 when the file is damaged or
// from another version (said on stderr and in a message box), 1 when the game
// could not start.
int WatchReplay(const StartOptions& options, const std::string& path);

#pragma once
#include "frame/main_loop.h"
#include "sim_options.h"

// --host / --join: the sim as one peer of an online game. Returns the exit
// status (0, 3 for a silent or departed peer, 4 for a desync, 1 otherwise)
// and prints one "net …" line of figures.
int RunSimNet(const SimOptions& options, const StartOptions& start, LoopDriver& driver);

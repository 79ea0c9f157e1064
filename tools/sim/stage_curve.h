#pragma once
#include <string>

// permoka-sim --dump-stages: one JSON line per area script, what it holds
// (the keys the stage table is checked against) and how its weight is spread
// over the first, middle and last third of its length:
//   thirdEnemies  enemy records by the third their time falls in
//   thirdHp       the hit points of those enemies
//   peakAlive     the most enemies alive at once in each third while the
//                 script runs with nobody firing (only with a data directory,
//                 which the enemies' motion files come from)
// Returns the exit status.
int DumpStages(const std::string& dataDir);

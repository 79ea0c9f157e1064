#pragma once
#include <string>

#include "frame/main_loop.h"

// --rollback-test N: the game as RunGame runs it, except that after every Nth
// frame the whole simulation is saved, N frames of its logic run with
// predicted (wrong) buttons, the snapshot is put back and the true frames
// follow as usual: the state lines and the outcome must be a plain run's.
// Where nothing can be saved (outside a battle) the frames simply run on.
struct RollbackReport {
    int rollbacks = 0;     // windows predicted and put back
    int refused = 0;       // times the simulation could not be saved
    int predicted = 0;     // frames run with predicted buttons
    std::string failure;   // a restore that did not give back the saved state
};

int RunWithRollbackTest(const StartOptions& start, LoopDriver& driver, int every, RollbackReport& report);
// One line on stderr: how many windows were rolled back, or what went wrong.
void PrintRollbackReport(const RollbackReport& report, int every);

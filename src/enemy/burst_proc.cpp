#include "enemy/burst_proc.h"

#include "platform/error_report.h"

// The burst pool is not built yet: every burst is asked of a missing pool.
void SpawnBurst(int, int, Vec2, int, float) { ErrorReport(true, "爆発プロセスが未初期化"); }

void CreateBurstProc() {}
void DeleteBurstProc() {}
void RemoveAllBursts() {}
int BurstCount() { return 0; }

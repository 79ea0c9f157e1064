#include "player/bgobj_proc.h"

#include "platform/error_report.h"

// The background-object pool is not built yet.
void SpawnBGObj(int, Vec2, bool) { ErrorReport(true, "プロセスが未初期化"); }

void CreateBGObjProc() {}
void DeleteBGObjProc() {}
void RemoveAllBGObjs() {}
int BGObjCount() { return 0; }

#include "player/item_proc.h"

#include "platform/error_report.h"

// The item pool is not built yet.
void SpawnItem(int, int, Vec2) { ErrorReport(true, "アイテムプロセスが未初期化"); }

void CreateItemProc() {}
void DeleteItemProc() {}
void RemoveAllItems() {}
int ItemCount() { return 0; }

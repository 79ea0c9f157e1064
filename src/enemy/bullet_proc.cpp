#include "enemy/bullet_proc.h"

#include "platform/error_report.h"

// The bullet pool is not built yet.
void SpawnBullet(int, Vec2, float) { ErrorReport(true, ""); }

void CreateBulletProc() {}
void DeleteBulletProc() {}
void RemoveAllBullets() {}
int BulletCount() { return 0; }

#include "player/effect_proc.h"

#include "platform/error_report.h"

// The effect pool is not built yet: every spawn finds it missing.
Effect* SpawnEffect(int, Vec2, float, Vec2) {
    ErrorReport(true, "エフェクトプロセスが未初期化");
    return nullptr;
}

void CreateEffectProc() {}
void DeleteEffectProc() {}
void RemoveAllEffects() {}
int EffectCount() { return 0; }

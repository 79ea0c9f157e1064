/*
 * Turns one spawn request into a burst of effects made from a kind's prototype. The pool's
 * constructor builds the prototypes up front; SpawnEffect then works out a start, a target and an
 * angle for each effect from the kind's pattern and appends the copies. The pool must exist before
 * the first spawn.
 */
#include "player/effect_proc.h"

#include <memory>

#include "actor/angles.h"
#include "frame/proc.h"
#include "platform/error_report.h"
#include "platform/random.h"

EffectProc::EffectProc() : ActorPool("エフェクト登録数が限界") {
    for (int kind = 0; kind < kEffectKinds; ++kind) SetPrototype(kind, std::make_unique<Effect>(kind));
}

namespace {

// A random scatter of s pixels; the y offset is drawn first.
Vec2 Scatter(int s) {
    // Two separate statements fix the order of the draws; as two arguments of one call their order
    // would be left to the compiler.
    float dy = float(RandSigned(s));
    float dx = float(RandSigned(s));
    return Vec2(dx, dy);
}

}  // namespace

Effect* SpawnEffect(int kind, Vec2 p, float a, Vec2 q) {
    EffectProc* pool = EffectProc::Instance();
    if (!pool) {
        ErrorReport(true, "エフェクトプロセスが未初期化");
        return nullptr;
    }
    // Kind 0 is the placeholder; a kind outside the table would read past it.
    if (kind <= 0 || kind >= kEffectKinds) return nullptr;
    const Effect* prototype = pool->Prototype(kind);
    if (!prototype) return nullptr;
    // One check for the whole spawn: a burst of several may run past the limit.
    if (!pool->HasRoom()) return nullptr;

    const EffectDef& def = kEffectDefs[kind];
    const int n = def.count;
    const int s = def.spread;
    // The line runs at right angles to a, so it is worked out once for the whole burst.
    Vec2 across = def.pattern == kPatternLine ? Direction(Wrap(a + 90.0f)) : Vec2();
    Effect* last = nullptr;
    for (int j = 0; j < n; ++j) {
        Vec2 from;
        Vec2 to;
        float angle = a;
        switch (def.pattern) {
            case kPatternToSecond:
                from = p;
                to = q + Scatter(s);
                break;
            case kPatternGather:
                from = p + Scatter(s);
                to = p;
                break;
            case kPatternScatter:
                from = p;
                to = p + Scatter(s);
                break;
            case kPatternWander:
                from = p + Scatter(s);
                to = p + Scatter(s);
                break;
            case kPatternRing:
                // Whole-number division: 18 effects stand 20 degrees apart. A count that does not
                // divide 360 would leave a wider gap at the end.
                angle = Wrap(a + float((360 / n) * j));
                from = p;
                to = p + Direction(angle) * float(s);
                break;
            case kPatternLine:
                from = p;
                to = p + across * float(RandSigned(s));
                break;
            case kPatternFan: {
                angle = Wrap(a + float((180 / n) * j));
                // With 20 effects and a spread of 300, each step adds 9 degrees and 15 pixels.
                // Effect 1 goes 15 pixels out at 9 degrees, effect 2 goes 30 pixels the opposite
                // way along 18 degrees, and effect 0 stays on the point.
                int g = (s / n) * j;
                if (j % 2 == 0) g = -g;
                from = p;
                to = p + Direction(angle) * float(g);
                break;
            }
            default: break;
        }
        last = pool->Append(std::make_unique<Effect>(*prototype, kind, from, angle, to));
    }
    return last;
}

void CreateEffectProc() { PoolFunctions<EffectProc>::Create(); }
void DeleteEffectProc() { PoolFunctions<EffectProc>::Delete(); }
void RemoveAllEffects() { PoolFunctions<EffectProc>::RemoveAll(); }
int EffectCount() { return PoolFunctions<EffectProc>::Count(); }

void RemoveBubbleEffects() {
    if (EffectProc* pool = EffectProc::Instance())
        pool->RemoveIf([](const Effect& effect) { return effect.KindNumber() == kEffectBubble; });
}
